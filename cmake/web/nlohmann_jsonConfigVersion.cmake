# The build machine's nlohmann-json 3, whatever its minor version.
set(PACKAGE_VERSION 3)
set(PACKAGE_VERSION_COMPATIBLE TRUE)
