#include "sound/AppConfig.h"

namespace art::sound {

std::string appConfigCsv() {
    // No field holds a comma or a quote, so nothing needs quoting; lines end in LF and no line is
    // empty, so every key keeps its own row.
    return "key,iPhone 4,iPhone 5,iPad\n"
           "appstore id,000000000,000000000,000000000\n"
           "flurry key,SPARKLE-SALON-PREVIEW,SPARKLE-SALON-PREVIEW,SPARKLE-SALON-PREVIEW-HD\n"
           "banner ad,sparkle-banner-phone,sparkle-banner-phone,sparkle-banner-tablet\n"
           "interstitial "
           "ad,sparkle-interstitial-phone,sparkle-interstitial-phone,sparkle-interstitial-tablet\n"
           "interstitial cp,sparkle-crosspromo-phone,sparkle-crosspromo-phone,sparkle-crosspromo-tablet\n";
}

} // namespace art::sound
