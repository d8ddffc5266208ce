#include "Sheet.h"

#include "core/WriteFile.h"

namespace art::face {

namespace {

std::string pair(int a, int b) {
    return "{" + std::to_string(a) + "," + std::to_string(b) + "}";
}

} // namespace

// The sheet format the engine reads: an XML property list whose "frames" dictionary maps each
// frame name to
//   rect          "{{x,y},{w,h}}"  the frame's rectangle in the picture, pixels, top-left origin;
//   rotated       <false/>         true would mean stored turned 90 degrees clockwise (never here);
//   offset        "{0,0}"          the trimmed rectangle's centre relative to the original's, y up
//                                  (frames are stored untrimmed, so always zero);
//   originalSize  "{w,h}"          the frame's size before trimming;
// and whose "metadata" dictionary names the picture ("image") and its size ("size", "{W,H}").
std::string sheetPlist(const std::vector<SheetFrame>& frames, const std::string& image, int width,
                       int height) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                      "<key>frames</key>\n<dict>\n";
    for (const SheetFrame& f : frames) {
        out += "<key>" + f.name + "</key>\n<dict>\n";
        out += "<key>rect</key><string>{" + pair(f.x, f.y) + "," + pair(f.width, f.height) + "}</string>\n";
        out += "<key>rotated</key><false/>\n";
        out += "<key>offset</key><string>{0,0}</string>\n";
        out += "<key>originalSize</key><string>" + pair(f.width, f.height) + "</string>\n";
        out += "</dict>\n";
    }
    out += "</dict>\n<key>metadata</key>\n<dict>\n";
    out += "<key>image</key><string>" + image + "</string>\n";
    out += "<key>size</key><string>" + pair(width, height) + "</string>\n";
    out += "</dict>\n</dict>\n</plist>\n";
    return out;
}

void writeSheetPlist(const std::filesystem::path& file, const std::vector<SheetFrame>& frames,
                     const std::string& image, int width, int height) {
    writeFile(file, sheetPlist(frames, image, width, height));
}

} // namespace art::face
