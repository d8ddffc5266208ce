// The configuration table reader: any text parses or fails with a message, and every lookup of
// every key it holds gives a value or none, on each device class.

#include "fuzz/FuzzSupport.h"
#include "game/shell/ConfigCSV.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sparkle;
    fuzz::quietLog();
    static const DeviceSelector selectors[] = {
        DeviceSelector::forFlags(deviceFlagsFor(TargetDevice::IPhone, {640, 960})),
        DeviceSelector::forFlags(deviceFlagsFor(TargetDevice::IPhone, {640, 1136})),
        DeviceSelector::forFlags(deviceFlagsFor(TargetDevice::IPad, {768, 1024})),
        DeviceSelector::forFlags(deviceFlagsFor(TargetDevice::Android, {1080, 1920})),
    };
    const std::string input = fuzz::text(data, size);
    for (const DeviceSelector& selector : selectors) {
        Result<ConfigCSV> config = ConfigCSV::createFromText(input, "fuzz.csv", selector);
        if (!config) {
            return 0;
        }
        for (const auto& key : config.value().keys()) {
            if (!key) {
                continue;
            }
            (void)config.value().string(*key);
            (void)config.value().number(*key);
            (void)config.value().point(*key);
            (void)config.value().size(*key);
            (void)config.value().stringCoord(*key);
            (void)config.value().sizeKeyContains(key->substr(0, 2));
        }
    }
    return 0;
}
