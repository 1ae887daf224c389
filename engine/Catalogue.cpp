#include "engine/Catalogue.h"

#include "engine/TextUtil.h"

namespace hushline {

namespace {

// Placeholder tables: one entry each until the real host tables are filled in.
const char kFacebookHosts[][Catalogue::kEntrySize] = {"0.0.0.0 www.facebook.com"};

const char* const kNames[Catalogue::kCount] = {
    "Facebook", "Twitter", "YouTube",    "Linkedin", "Pinterest", "Instagram", "WhatsApp",  "Reddit",
    "TikTok",   "LINE",    "Myspace",    "Badoo",    "Tumblr",    "VK",        "Flickr",    "Meetup",
    "QQ & QZone", "Tinder", "Snapchat",  "YY",       "Mix",       "Tagged",    "Twitch",    "Medium",
    "XING",     "Nextdoor", "Foursquare", "Crunchyroll", "Wattpad", "Sina Weibo",
};

}  // namespace

const char* Catalogue::Name(int index) { return (index >= 0 && index < kCount) ? kNames[index] : ""; }

HostTable Catalogue::TableFor(const char* name) {
    if (EqualsNoCase(name, kNames[0])) return {kFacebookHosts, 1};
    return {nullptr, 0};
}

}  // namespace hushline
