// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/networks/Catalogue.h"

#include <cstddef>
#include <span>

#include "engine/networks/TextUtil.h"

namespace hushline {

namespace {

// Each table starts with the main site ("www." form, then the bare domain), followed by the
// further hosts a browser or the network's app loads: sign-in, API, media and CDN hosts,
// short links and alternative domains. A hosts file cannot match sub-domains by pattern, so
// every host that matters is listed by its full name.

const char kFacebookHosts[][Catalogue::kEntrySize] = {
    "www.facebook.com",
    "facebook.com",
    "m.facebook.com",
    "mbasic.facebook.com",
    "touch.facebook.com",
    "mobile.facebook.com",
    "web.facebook.com",
    "iphone.facebook.com",
    "0.facebook.com",
    "free.facebook.com",
    "beta.facebook.com",
    "secure.facebook.com",
    "login.facebook.com",
    "l.facebook.com",
    "lm.facebook.com",
    "apps.facebook.com",
    "api.facebook.com",
    "api-read.facebook.com",
    "graph.facebook.com",
    "graph-video.facebook.com",
    "b-api.facebook.com",
    "b-graph.facebook.com",
    "upload.facebook.com",
    "rupload.facebook.com",
    "vupload-edge.facebook.com",
    "static.ak.facebook.com",
    "s-static.ak.facebook.com",
    "staticxx.facebook.com",
    "pixel.facebook.com",
    "an.facebook.com",
    "business.facebook.com",
    "developers.facebook.com",
    "chat.facebook.com",
    "edge-chat.facebook.com",
    "edge-mqtt.facebook.com",
    "mqtt-mini.facebook.com",
    "star.c10r.facebook.com",
    "star-mini.c10r.facebook.com",
    "es-la.facebook.com",
    "facebook.net",
    "connect.facebook.net",
    "fbcdn.net",
    "static.xx.fbcdn.net",
    "scontent.xx.fbcdn.net",
    "video.xx.fbcdn.net",
    "external.xx.fbcdn.net",
    "static.ak.fbcdn.net",
    "photos-a.ak.fbcdn.net",
    "profile.ak.fbcdn.net",
    "external.ak.fbcdn.net",
    "fbcdn-profile-a.akamaihd.net",
    "fbcdn-sphotos-a-a.akamaihd.net",
    "fbstatic-a.akamaihd.net",
    "fbexternal-a.akamaihd.net",
    "fbcdn.com",
    "fbsbx.com",
    "lookaside.fbsbx.com",
    "platform-lookaside.fbsbx.com",
    "cdn.fbsbx.com",
    "fb.com",
    "fb.me",
    "fb.gg",
    "fb.watch",
    "thefacebook.com",
    "messenger.com",
    "edge-chat.messenger.com",
    "m.me",
};

// api.twitter.com is listed twice on purpose: the table's entry count is fixed, and the
// rewrite writes both lines.
const char kTwitterHosts[][Catalogue::kEntrySize] = {
    "www.twitter.com",
    "twitter.com",
    "mobile.twitter.com",
    "api.twitter.com",
    "upload.twitter.com",
    "platform.twitter.com",
    "syndication.twitter.com",
    "tweetdeck.twitter.com",
    "twimg.com",
    "abs.twimg.com",
    "abs-0.twimg.com",
    "pbs.twimg.com",
    "video.twimg.com",
    "ton.twimg.com",
    "cdn.syndication.twimg.com",
    "t.co",
    "x.com",
    "api.x.com",
    "api.twitter.com",
};

// i.ytimg.com is listed without its bare domain ytimg.com, so the hosts file refuses that one
// image host, while kYouTubeDomains covers ytimg.com with all its sub-domains. The two Google
// hosts, youtubei.googleapis.com and yt3.ggpht.com, are in kYouTubeExact instead, so a new host
// here needs a place in one of those two lists.
const char kYouTubeHosts[][Catalogue::kEntrySize] = {
    "www.youtube.com",
    "youtube.com",
    "m.youtube.com",
    "youtu.be",
    "youtube-nocookie.com",
    "youtubei.googleapis.com",
    "i.ytimg.com",
    "yt3.ggpht.com",
};

const char kLinkedinHosts[][Catalogue::kEntrySize] = {
    "www.linkedin.com",
    "linkedin.com",
    "m.linkedin.com",
    "touch.www.linkedin.com",
    "api.linkedin.com",
    "platform.linkedin.com",
    "realtime.www.linkedin.com",
    "business.linkedin.com",
    "developer.linkedin.com",
    "learning.linkedin.com",
    "ads.linkedin.com",
    "px.ads.linkedin.com",
    "uk.linkedin.com",
    "in.linkedin.com",
    "blog.linkedin.com",
    "lnkd.in",
    "licdn.com",
    "static.licdn.com",
    "media.licdn.com",
    "static-exp1.licdn.com",
    "media-exp1.licdn.com",
    "dms.licdn.com",
    "snap.licdn.com",
};

// National sites come in two forms, and both are needed: sub-domains such as uk.pinterest.com, and
// separate domains such as pinterest.co.uk. Only the second form needs its own entry in
// kPinterestDomains, because pinterest.com already covers the first there.
const char kPinterestHosts[][Catalogue::kEntrySize] = {
    "www.pinterest.com",
    "pinterest.com",
    "m.pinterest.com",
    "api.pinterest.com",
    "widgets.pinterest.com",
    "assets.pinterest.com",
    "passets-cdn.pinterest.com",
    "trk.pinterest.com",
    "ct.pinterest.com",
    "developers.pinterest.com",
    "business.pinterest.com",
    "ads.pinterest.com",
    "analytics.pinterest.com",
    "help.pinterest.com",
    "newsroom.pinterest.com",
    "policy.pinterest.com",
    "pin.it",
    "pinimg.com",
    "i.pinimg.com",
    "s.pinimg.com",
    "v.pinimg.com",
    "s-media-cache-ak0.pinimg.com",
    "media-cache-ak0.pinimg.com",
    "uk.pinterest.com",
    "de.pinterest.com",
    "fr.pinterest.com",
    "es.pinterest.com",
    "it.pinterest.com",
    "br.pinterest.com",
    "in.pinterest.com",
    "jp.pinterest.com",
    "ca.pinterest.com",
    "au.pinterest.com",
    "nl.pinterest.com",
    "pl.pinterest.com",
    "pinterest.co.uk",
    "pinterest.de",
    "pinterest.fr",
    "pinterest.es",
    "pinterest.it",
    "pinterest.ca",
    "pinterest.com.au",
    "pinterest.com.mx",
    "pinterest.jp",
    "pinterest.ch",
    "pinterest.nz",
};

// Pages come from instagram.com and media from cdninstagram.com, whose bare name is not an entry
// here; the block list reaches that whole domain through kInstagramDomains.
const char kInstagramHosts[][Catalogue::kEntrySize] = {
    "www.instagram.com",
    "instagram.com",
    "i.instagram.com",
    "static.cdninstagram.com",
    "scontent.cdninstagram.com",
};

const char kWhatsAppHosts[][Catalogue::kEntrySize] = {
    "www.whatsapp.com",
    "whatsapp.com",
    "web.whatsapp.com",
    "dyn.web.whatsapp.com",
    "w1.web.whatsapp.com",
    "api.whatsapp.com",
    "chat.whatsapp.com",
    "faq.whatsapp.com",
    "business.whatsapp.com",
    "whatsapp.net",
    "static.whatsapp.net",
    "e1.whatsapp.net",
    "g.whatsapp.net",
    "v.whatsapp.net",
    "mmg.whatsapp.net",
    "mme.whatsapp.net",
    "pps.whatsapp.net",
    "wa.me",
};

// The redd.it entries are the short link domain and its image host. Being a separate domain,
// redd.it must also stand in kRedditDomains.
const char kRedditHosts[][Catalogue::kEntrySize] = {
    "www.reddit.com",
    "reddit.com",
    "old.reddit.com",
    "oauth.reddit.com",
    "redd.it",
    "i.redd.it",
};

const char kTikTokHosts[][Catalogue::kEntrySize] = {
    "www.tiktok.com",
    "tiktok.com",
    "m.tiktok.com",
    "vm.tiktok.com",
    "vt.tiktok.com",
    "webcast.tiktok.com",
    "tiktokcdn.com",
    "musical.ly",
};

// Hosts on five domains: line.me, line-apps.com, line-scdn.net and lin.ee are the network's alone,
// while the two names under naver.jp share their domain with another portal and are therefore
// repeated in kLineExact.
const char kLineHosts[][Catalogue::kEntrySize] = {
    "www.line.me",
    "line.me",
    "access.line.me",
    "api.line.me",
    "liff.line.me",
    "store.line.me",
    "timeline.line.me",
    "today.line.me",
    "notify-bot.line.me",
    "line-apps.com",
    "legy.line-apps.com",
    "obs.line-apps.com",
    "scdn.line-apps.com",
    "line-scdn.net",
    "static.line-scdn.net",
    "profile.line-scdn.net",
    "stickershop.line-scdn.net",
    "line.naver.jp",
    "gd2.line.naver.jp",
    "lin.ee",
};

const char kMyspaceHosts[][Catalogue::kEntrySize] = {
    "www.myspace.com",
    "myspace.com",
    "m.myspace.com",
    "myspacecdn.com",
    "x.myspacecdn.com",
};

// The eu1, us1, pd1eu and pd1us hosts are separate names for a hosts file, so blocking
// badoocdn.com alone would leave them reachable.
const char kBadooHosts[][Catalogue::kEntrySize] = {
    "www.badoo.com",
    "badoo.com",
    "m.badoo.com",
    "eu1.badoo.com",
    "us1.badoo.com",
    "corp.badoo.com",
    "badoocdn.com",
    "eu1.badoocdn.com",
    "us1.badoocdn.com",
    "pd1eu.badoocdn.com",
    "pd1us.badoocdn.com",
};

const char kTumblrHosts[][Catalogue::kEntrySize] = {
    "www.tumblr.com",
    "tumblr.com",
    "api.tumblr.com",
    "assets.tumblr.com",
    "secure.assets.tumblr.com",
    "static.tumblr.com",
    "media.tumblr.com",
    "64.media.tumblr.com",
    "va.media.tumblr.com",
    "platform.tumblr.com",
    "tmblr.co",
};

// vkontakte.ru is a second domain of the same network. It shares no suffix with vk.com, so it
// needs its own line here and its own entry in kVkDomains.
const char kVkHosts[][Catalogue::kEntrySize] = {
    "www.vk.com",
    "vk.com",
    "m.vk.com",
    "api.vk.com",
    "vkontakte.ru",
};

const char kFlickrHosts[][Catalogue::kEntrySize] = {
    "www.flickr.com",
    "flickr.com",
    "api.flickr.com",
    "live.staticflickr.com",
    "combo.staticflickr.com",
    "flic.kr",
};

const char kMeetupHosts[][Catalogue::kEntrySize] = {
    "www.meetup.com",
    "meetup.com",
    "secure.meetup.com",
    "api.meetup.com",
    "secure.meetupstatic.com",
    "meetu.ps",
};

// Sixteen of the eighteen hosts lie under qq.com. The last two, on gtimg.cn and qlogo.cn, are
// outside it and are matched by kQqExact; moving or renaming one here means changing it there as
// well.
const char kQqHosts[][Catalogue::kEntrySize] = {
    "www.qq.com",
    "qq.com",
    "im.qq.com",
    "i.qq.com",
    "w.qq.com",
    "web.qq.com",
    "qzone.qq.com",
    "user.qzone.qq.com",
    "h5.qzone.qq.com",
    "mobile.qzone.qq.com",
    "qzs.qq.com",
    "imgcache.qq.com",
    "ptlogin2.qq.com",
    "xui.ptlogin2.qq.com",
    "graph.qq.com",
    "connect.qq.com",
    "qzonestyle.gtimg.cn",
    "q1.qlogo.cn",
};

// The site is on tinder.com, but the API and image hosts are on gotinder.com, so refusing only the
// first domain would leave the app's hosts reachable.
const char kTinderHosts[][Catalogue::kEntrySize] = {
    "www.tinder.com",
    "tinder.com",
    "api.gotinder.com",
    "images-ssl.gotinder.com",
};

// The last entry is an application host under appspot.com, a domain that unrelated applications
// share, which is why it is also in kSnapchatExact and its parent domain is in no list.
const char kSnapchatHosts[][Catalogue::kEntrySize] = {
    "www.snapchat.com",
    "snapchat.com",
    "accounts.snapchat.com",
    "web.snapchat.com",
    "app.snapchat.com",
    "story.snapchat.com",
    "map.snapchat.com",
    "t.snapchat.com",
    "cf-st.sc-cdn.net",
    "feelinsonice-hrd.appspot.com",
};

const char kYyHosts[][Catalogue::kEntrySize] = {
    "www.yy.com",
    "yy.com",
    "m.yy.com",
    "web.yy.com",
    "lgn.yy.com",
    "zc.yy.com",
    "aq.yy.com",
    "udb.yy.com",
    "vip.yy.com",
    "pay.yy.com",
    "kf.yy.com",
    "hd.yy.com",
    "edu.yy.com",
    "mall.yy.com",
    "game.yy.com",
    "ir.yy.com",
    "yydl.duowan.com",
    "duowan.com",
};

// Mix took over StumbleUpon, whose domain now leads to it.
const char kMixHosts[][Catalogue::kEntrySize] = {
    "www.mix.com",
    "mix.com",
    "stumbleupon.com",
};

const char kTaggedHosts[][Catalogue::kEntrySize] = {
    "www.tagged.com",
    "tagged.com",
    "m.tagged.com",
    "secure.tagged.com",
    "tagstat.com",
};

// The last three hosts serve the network from domains other than twitch.tv. Their bare domains are
// not entries here, but kTwitchDomains names them, so a block list covers more of them than this
// table does.
const char kTwitchHosts[][Catalogue::kEntrySize] = {
    "www.twitch.tv",
    "twitch.tv",
    "m.twitch.tv",
    "api.twitch.tv",
    "gql.twitch.tv",
    "id.twitch.tv",
    "player.twitch.tv",
    "clips.twitch.tv",
    "irc-ws.chat.twitch.tv",
    "usher.ttvnw.net",
    "static.twitchcdn.net",
    "static-cdn.jtvnw.net",
};

const char kMediumHosts[][Catalogue::kEntrySize] = {
    "www.medium.com",
    "medium.com",
    "api.medium.com",
    "miro.medium.com",
    "cdn-images-1.medium.com",
    "cdn-static-1.medium.com",
    "glyph.medium.com",
};

const char kXingHosts[][Catalogue::kEntrySize] = {
    "www.xing.com",
    "xing.com",
    "login.xing.com",
    "api.xing.com",
    "dev.xing.com",
    "profile-images.xing.com",
};

// Canada is a sub-domain of nextdoor.com, whereas the British, Dutch, German and French sites have
// domains of their own, each repeated in kNextdoorDomains.
const char kNextdoorHosts[][Catalogue::kEntrySize] = {
    "www.nextdoor.com",
    "nextdoor.com",
    "us1-photo.nextdoor.com",
    "ca.nextdoor.com",
    "nextdoor.co.uk",
    "nextdoor.nl",
    "nextdoor.de",
    "nextdoor.fr",
};

// playfoursquare.s3.amazonaws.com is one storage bucket on a cloud's domain, so it belongs to
// kFoursquareExact; the 4sqi.net hosts fall under an own domain instead.
const char kFoursquareHosts[][Catalogue::kEntrySize] = {
    "www.foursquare.com",
    "foursquare.com",
    "api.foursquare.com",
    "developer.foursquare.com",
    "4sq.com",
    "ss0.4sqi.net",
    "ss1.4sqi.net",
    "fastly.4sqi.net",
    "igx.4sqi.net",
    "playfoursquare.s3.amazonaws.com",
    "swarmapp.com",
};

const char kCrunchyrollHosts[][Catalogue::kEntrySize] = {
    "www.crunchyroll.com",
    "crunchyroll.com",
    "static.crunchyroll.com",
    "img1.ak.crunchyroll.com",
    "api.crunchyroll.com",
    "beta-api.crunchyroll.com",
};

const char kWattpadHosts[][Catalogue::kEntrySize] = {
    "www.wattpad.com",
    "wattpad.com",
    "m.wattpad.com",
    "api.wattpad.com",
    "a.wattpad.com",
    "img.wattpad.com",
    "embed.wattpad.com",
    "support.wattpad.com",
    "w.tt",
    "my.w.tt",
};

// The sign-in host and the two image hosts are under domains of the wider Sina portal, so they are
// matched one by one through kSinaWeiboExact, unlike the weibo.com, weibo.cn and t.cn hosts.
const char kSinaWeiboHosts[][Catalogue::kEntrySize] = {
    "www.weibo.com",
    "weibo.com",
    "s.weibo.com",
    "api.weibo.com",
    "passport.weibo.com",
    "weibo.cn",
    "m.weibo.cn",
    "login.sina.com.cn",
    "t.cn",
    "ww1.sinaimg.cn",
    "wx1.sinaimg.cn",
};

// The domains a browser's block list covers with all their sub-domains: registrable domains
// that belong to the network alone. A host of the table under a domain that others share
// (a cloud's, a CDN's, a company portal's) is listed among the exact hosts instead, so that
// the block list takes that one host and nothing else of its domain.

const char* const kFacebookDomains[] = {"facebook.com", "facebook.net", "fbcdn.net", "fbcdn.com", "fbsbx.com", "fb.com", "fb.me", "fb.gg", "fb.watch", "thefacebook.com", "messenger.com", "m.me"};
// akamaihd.net belongs to a CDN that serves many sites; naming it as an own domain would block all
// of them, so just these four hosts are given.
const char* const kFacebookExact[] = {"fbcdn-profile-a.akamaihd.net", "fbcdn-sphotos-a-a.akamaihd.net", "fbstatic-a.akamaihd.net", "fbexternal-a.akamaihd.net"};
const char* const kTwitterDomains[] = {"twitter.com", "twimg.com", "t.co", "x.com"};
const char* const kYouTubeDomains[] = {"youtube.com", "youtu.be", "youtube-nocookie.com", "ytimg.com"};
// googleapis.com and ggpht.com serve other Google products too, so neither may move to
// kYouTubeDomains without blocking those as well.
const char* const kYouTubeExact[] = {"youtubei.googleapis.com", "yt3.ggpht.com"};
const char* const kLinkedinDomains[] = {"linkedin.com", "lnkd.in", "licdn.com"};
const char* const kPinterestDomains[] = {"pinterest.com", "pin.it", "pinimg.com", "pinterest.co.uk", "pinterest.de", "pinterest.fr", "pinterest.es", "pinterest.it", "pinterest.ca", "pinterest.com.au", "pinterest.com.mx", "pinterest.jp", "pinterest.ch", "pinterest.nz"};
const char* const kInstagramDomains[] = {"instagram.com", "cdninstagram.com"};
const char* const kWhatsAppDomains[] = {"whatsapp.com", "whatsapp.net", "wa.me"};
const char* const kRedditDomains[] = {"reddit.com", "redd.it"};
const char* const kTikTokDomains[] = {"tiktok.com", "tiktokcdn.com", "musical.ly"};
const char* const kLineDomains[] = {"line.me", "line-apps.com", "line-scdn.net", "lin.ee"};
// An exact host stands for itself only, so gd2.line.naver.jp is listed although line.naver.jp is
// its parent.
const char* const kLineExact[] = {"line.naver.jp", "gd2.line.naver.jp"};
const char* const kMyspaceDomains[] = {"myspace.com", "myspacecdn.com"};
const char* const kBadooDomains[] = {"badoo.com", "badoocdn.com"};
const char* const kTumblrDomains[] = {"tumblr.com", "tmblr.co"};
const char* const kVkDomains[] = {"vk.com", "vkontakte.ru"};
const char* const kFlickrDomains[] = {"flickr.com", "staticflickr.com", "flic.kr"};
const char* const kMeetupDomains[] = {"meetup.com", "meetupstatic.com", "meetu.ps"};
const char* const kQqDomains[] = {"qq.com"};
const char* const kQqExact[] = {"qzonestyle.gtimg.cn", "q1.qlogo.cn"};
const char* const kTinderDomains[] = {"tinder.com", "gotinder.com"};
const char* const kSnapchatDomains[] = {"snapchat.com", "sc-cdn.net"};
const char* const kSnapchatExact[] = {"feelinsonice-hrd.appspot.com"};
const char* const kYyDomains[] = {"yy.com", "duowan.com"};
const char* const kMixDomains[] = {"mix.com", "stumbleupon.com"};
const char* const kTaggedDomains[] = {"tagged.com", "tagstat.com"};
// For example, the table names just usher.ttvnw.net, while ttvnw.net here also covers the video
// hosts under it that no fixed list could name.
const char* const kTwitchDomains[] = {"twitch.tv", "ttvnw.net", "twitchcdn.net", "jtvnw.net"};
const char* const kMediumDomains[] = {"medium.com"};
const char* const kXingDomains[] = {"xing.com"};
const char* const kNextdoorDomains[] = {"nextdoor.com", "nextdoor.co.uk", "nextdoor.nl", "nextdoor.de", "nextdoor.fr"};
const char* const kFoursquareDomains[] = {"foursquare.com", "4sq.com", "4sqi.net", "swarmapp.com"};
const char* const kFoursquareExact[] = {"playfoursquare.s3.amazonaws.com"};
const char* const kCrunchyrollDomains[] = {"crunchyroll.com"};
const char* const kWattpadDomains[] = {"wattpad.com", "w.tt"};
const char* const kSinaWeiboDomains[] = {"weibo.com", "weibo.cn", "t.cn"};
// sina.com.cn and sinaimg.cn would take the whole portal and its images with them, so only the
// hosts in the table are named.
const char* const kSinaWeiboExact[] = {"login.sina.com.cn", "ww1.sinaimg.cn", "wx1.sinaimg.cn"};

// One catalogue entry, joining the display name that lookups compare with the host table for the
// hosts file and the two name lists for browser block lists. The table and spans are views that
// own nothing; they point into the static arrays above, so copies handed out stay valid for the
// whole run of the program. The name must never be null, because the lookups pass it straight to
// EqualsNoCase.
struct Network {
    const char* name;
    HostTable table;
    std::span<const char* const> ownDomains;
    // Empty, written {} in kNetworks, where the own domains already cover each host of the table.
    std::span<const char* const> exactHosts;
};

// Takes the array by reference so that the compiler deduces N, and the count follows the table
// when a host is added or removed: kRedditHosts gives 6. An array with another entry width does
// not compile, which keeps the tables in step with the width HostTable expects.
template <std::size_t N>
constexpr HostTable Table(const char (&entries)[N][Catalogue::kEntrySize]) {
    return {entries, static_cast<int>(N)};
}

// Catalogue order: the index of a network is its slot in the model and in the list rows.
const Network kNetworks[Catalogue::kCount] = {
    {"Facebook", Table(kFacebookHosts), kFacebookDomains, kFacebookExact},
    {"Twitter", Table(kTwitterHosts), kTwitterDomains, {}},
    {"YouTube", Table(kYouTubeHosts), kYouTubeDomains, kYouTubeExact},
    {"Linkedin", Table(kLinkedinHosts), kLinkedinDomains, {}},
    {"Pinterest", Table(kPinterestHosts), kPinterestDomains, {}},
    {"Instagram", Table(kInstagramHosts), kInstagramDomains, {}},
    {"WhatsApp", Table(kWhatsAppHosts), kWhatsAppDomains, {}},
    {"Reddit", Table(kRedditHosts), kRedditDomains, {}},
    {"TikTok", Table(kTikTokHosts), kTikTokDomains, {}},
    {"LINE", Table(kLineHosts), kLineDomains, kLineExact},
    {"Myspace", Table(kMyspaceHosts), kMyspaceDomains, {}},
    {"Badoo", Table(kBadooHosts), kBadooDomains, {}},
    {"Tumblr", Table(kTumblrHosts), kTumblrDomains, {}},
    {"VK", Table(kVkHosts), kVkDomains, {}},
    {"Flickr", Table(kFlickrHosts), kFlickrDomains, {}},
    {"Meetup", Table(kMeetupHosts), kMeetupDomains, {}},
    {"QQ & QZone", Table(kQqHosts), kQqDomains, kQqExact},
    {"Tinder", Table(kTinderHosts), kTinderDomains, {}},
    {"Snapchat", Table(kSnapchatHosts), kSnapchatDomains, kSnapchatExact},
    {"YY", Table(kYyHosts), kYyDomains, {}},
    {"Mix", Table(kMixHosts), kMixDomains, {}},
    {"Tagged", Table(kTaggedHosts), kTaggedDomains, {}},
    {"Twitch", Table(kTwitchHosts), kTwitchDomains, {}},
    {"Medium", Table(kMediumHosts), kMediumDomains, {}},
    {"XING", Table(kXingHosts), kXingDomains, {}},
    {"Nextdoor", Table(kNextdoorHosts), kNextdoorDomains, {}},
    {"Foursquare", Table(kFoursquareHosts), kFoursquareDomains, kFoursquareExact},
    {"Crunchyroll", Table(kCrunchyrollHosts), kCrunchyrollDomains, {}},
    {"Wattpad", Table(kWattpadHosts), kWattpadDomains, {}},
    {"Sina Weibo", Table(kSinaWeiboHosts), kSinaWeiboDomains, kSinaWeiboExact},
};

}  // namespace

// The range is checked before the array is read, so -1 and 30 give an empty string rather than
// null, while 0 gives "Facebook" and 29 "Sina Weibo".
const char* Catalogue::Name(int index) { return (index >= 0 && index < kCount) ? kNetworks[index].name : ""; }

// Searches in catalogue order and returns the first entry whose full name matches, so "LINKEDIN"
// finds the 23 hosts of Linkedin. The result refers to the static table and must not be freed.
HostTable Catalogue::TableFor(const char* name) {
    // Null is answered here because EqualsNoCase would otherwise receive it.
    if (name == nullptr) return {nullptr, 0};
    for (const Network& network : kNetworks) {
        if (EqualsNoCase(name, network.name)) return network.table;
    }
    // A name outside the catalogue, such as a custom network's, ends here; count 0 lets a caller
    // loop over the entries without touching the null pointer.
    return {nullptr, 0};
}

// Uses the same search as TableFor, so a name that finds a table there finds the matching lists
// here. A null or unknown name gives two empty spans, which looks the same as covering nothing,
// not as an error.
Catalogue::BlockedNames Catalogue::BlockedNamesFor(const char* name) {
    if (name == nullptr) return {};
    for (const Network& network : kNetworks) {
        if (EqualsNoCase(name, network.name)) return {network.ownDomains, network.exactHosts};
    }
    return {};
}

}  // namespace hushline
