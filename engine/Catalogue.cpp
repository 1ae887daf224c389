// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Catalogue.h"

#include <cstddef>

#include "engine/TextUtil.h"

namespace hushline {

namespace {

// Each table starts with the main site ("www." form, then the bare domain), followed by the
// further hosts a browser or the network's app loads: sign-in, API, media and CDN hosts,
// short links and alternative domains. A hosts file cannot match sub-domains by pattern, so
// every host that matters is listed by its full name.

const char kFacebookHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.facebook.com",
    "0.0.0.0 facebook.com",
    "0.0.0.0 m.facebook.com",
    "0.0.0.0 mbasic.facebook.com",
    "0.0.0.0 touch.facebook.com",
    "0.0.0.0 mobile.facebook.com",
    "0.0.0.0 web.facebook.com",
    "0.0.0.0 iphone.facebook.com",
    "0.0.0.0 0.facebook.com",
    "0.0.0.0 free.facebook.com",
    "0.0.0.0 beta.facebook.com",
    "0.0.0.0 secure.facebook.com",
    "0.0.0.0 login.facebook.com",
    "0.0.0.0 l.facebook.com",
    "0.0.0.0 lm.facebook.com",
    "0.0.0.0 apps.facebook.com",
    "0.0.0.0 api.facebook.com",
    "0.0.0.0 api-read.facebook.com",
    "0.0.0.0 graph.facebook.com",
    "0.0.0.0 graph-video.facebook.com",
    "0.0.0.0 b-api.facebook.com",
    "0.0.0.0 b-graph.facebook.com",
    "0.0.0.0 upload.facebook.com",
    "0.0.0.0 rupload.facebook.com",
    "0.0.0.0 vupload-edge.facebook.com",
    "0.0.0.0 static.ak.facebook.com",
    "0.0.0.0 s-static.ak.facebook.com",
    "0.0.0.0 staticxx.facebook.com",
    "0.0.0.0 pixel.facebook.com",
    "0.0.0.0 an.facebook.com",
    "0.0.0.0 business.facebook.com",
    "0.0.0.0 developers.facebook.com",
    "0.0.0.0 chat.facebook.com",
    "0.0.0.0 edge-chat.facebook.com",
    "0.0.0.0 edge-mqtt.facebook.com",
    "0.0.0.0 mqtt-mini.facebook.com",
    "0.0.0.0 star.c10r.facebook.com",
    "0.0.0.0 star-mini.c10r.facebook.com",
    "0.0.0.0 es-la.facebook.com",
    "0.0.0.0 facebook.net",
    "0.0.0.0 connect.facebook.net",
    "0.0.0.0 fbcdn.net",
    "0.0.0.0 static.xx.fbcdn.net",
    "0.0.0.0 scontent.xx.fbcdn.net",
    "0.0.0.0 video.xx.fbcdn.net",
    "0.0.0.0 external.xx.fbcdn.net",
    "0.0.0.0 static.ak.fbcdn.net",
    "0.0.0.0 photos-a.ak.fbcdn.net",
    "0.0.0.0 profile.ak.fbcdn.net",
    "0.0.0.0 external.ak.fbcdn.net",
    "0.0.0.0 fbcdn-profile-a.akamaihd.net",
    "0.0.0.0 fbcdn-sphotos-a-a.akamaihd.net",
    "0.0.0.0 fbstatic-a.akamaihd.net",
    "0.0.0.0 fbexternal-a.akamaihd.net",
    "0.0.0.0 fbcdn.com",
    "0.0.0.0 fbsbx.com",
    "0.0.0.0 lookaside.fbsbx.com",
    "0.0.0.0 platform-lookaside.fbsbx.com",
    "0.0.0.0 cdn.fbsbx.com",
    "0.0.0.0 fb.com",
    "0.0.0.0 fb.me",
    "0.0.0.0 fb.gg",
    "0.0.0.0 fb.watch",
    "0.0.0.0 thefacebook.com",
    "0.0.0.0 messenger.com",
    "0.0.0.0 edge-chat.messenger.com",
    "0.0.0.0 m.me",
};

// api.twitter.com is listed twice on purpose: the table's entry count is fixed, and the
// rewrite writes both lines.
const char kTwitterHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.twitter.com",
    "0.0.0.0 twitter.com",
    "0.0.0.0 mobile.twitter.com",
    "0.0.0.0 api.twitter.com",
    "0.0.0.0 upload.twitter.com",
    "0.0.0.0 platform.twitter.com",
    "0.0.0.0 syndication.twitter.com",
    "0.0.0.0 tweetdeck.twitter.com",
    "0.0.0.0 twimg.com",
    "0.0.0.0 abs.twimg.com",
    "0.0.0.0 abs-0.twimg.com",
    "0.0.0.0 pbs.twimg.com",
    "0.0.0.0 video.twimg.com",
    "0.0.0.0 ton.twimg.com",
    "0.0.0.0 cdn.syndication.twimg.com",
    "0.0.0.0 t.co",
    "0.0.0.0 x.com",
    "0.0.0.0 api.x.com",
    "0.0.0.0 api.twitter.com",
};

const char kYouTubeHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.youtube.com",
    "0.0.0.0 youtube.com",
    "0.0.0.0 m.youtube.com",
    "0.0.0.0 youtu.be",
    "0.0.0.0 youtube-nocookie.com",
    "0.0.0.0 youtubei.googleapis.com",
    "0.0.0.0 i.ytimg.com",
    "0.0.0.0 yt3.ggpht.com",
};

const char kLinkedinHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.linkedin.com",
    "0.0.0.0 linkedin.com",
    "0.0.0.0 m.linkedin.com",
    "0.0.0.0 touch.www.linkedin.com",
    "0.0.0.0 api.linkedin.com",
    "0.0.0.0 platform.linkedin.com",
    "0.0.0.0 realtime.www.linkedin.com",
    "0.0.0.0 business.linkedin.com",
    "0.0.0.0 developer.linkedin.com",
    "0.0.0.0 learning.linkedin.com",
    "0.0.0.0 ads.linkedin.com",
    "0.0.0.0 px.ads.linkedin.com",
    "0.0.0.0 uk.linkedin.com",
    "0.0.0.0 in.linkedin.com",
    "0.0.0.0 blog.linkedin.com",
    "0.0.0.0 lnkd.in",
    "0.0.0.0 licdn.com",
    "0.0.0.0 static.licdn.com",
    "0.0.0.0 media.licdn.com",
    "0.0.0.0 static-exp1.licdn.com",
    "0.0.0.0 media-exp1.licdn.com",
    "0.0.0.0 dms.licdn.com",
    "0.0.0.0 snap.licdn.com",
};

const char kPinterestHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.pinterest.com",
    "0.0.0.0 pinterest.com",
    "0.0.0.0 m.pinterest.com",
    "0.0.0.0 api.pinterest.com",
    "0.0.0.0 widgets.pinterest.com",
    "0.0.0.0 assets.pinterest.com",
    "0.0.0.0 passets-cdn.pinterest.com",
    "0.0.0.0 trk.pinterest.com",
    "0.0.0.0 ct.pinterest.com",
    "0.0.0.0 developers.pinterest.com",
    "0.0.0.0 business.pinterest.com",
    "0.0.0.0 ads.pinterest.com",
    "0.0.0.0 analytics.pinterest.com",
    "0.0.0.0 help.pinterest.com",
    "0.0.0.0 newsroom.pinterest.com",
    "0.0.0.0 policy.pinterest.com",
    "0.0.0.0 pin.it",
    "0.0.0.0 pinimg.com",
    "0.0.0.0 i.pinimg.com",
    "0.0.0.0 s.pinimg.com",
    "0.0.0.0 v.pinimg.com",
    "0.0.0.0 s-media-cache-ak0.pinimg.com",
    "0.0.0.0 media-cache-ak0.pinimg.com",
    "0.0.0.0 uk.pinterest.com",
    "0.0.0.0 de.pinterest.com",
    "0.0.0.0 fr.pinterest.com",
    "0.0.0.0 es.pinterest.com",
    "0.0.0.0 it.pinterest.com",
    "0.0.0.0 br.pinterest.com",
    "0.0.0.0 in.pinterest.com",
    "0.0.0.0 jp.pinterest.com",
    "0.0.0.0 ca.pinterest.com",
    "0.0.0.0 au.pinterest.com",
    "0.0.0.0 nl.pinterest.com",
    "0.0.0.0 pl.pinterest.com",
    "0.0.0.0 pinterest.co.uk",
    "0.0.0.0 pinterest.de",
    "0.0.0.0 pinterest.fr",
    "0.0.0.0 pinterest.es",
    "0.0.0.0 pinterest.it",
    "0.0.0.0 pinterest.ca",
    "0.0.0.0 pinterest.com.au",
    "0.0.0.0 pinterest.com.mx",
    "0.0.0.0 pinterest.jp",
    "0.0.0.0 pinterest.ch",
    "0.0.0.0 pinterest.nz",
};

const char kInstagramHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.instagram.com",
    "0.0.0.0 instagram.com",
    "0.0.0.0 i.instagram.com",
    "0.0.0.0 static.cdninstagram.com",
    "0.0.0.0 scontent.cdninstagram.com",
};

const char kWhatsAppHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.whatsapp.com",
    "0.0.0.0 whatsapp.com",
    "0.0.0.0 web.whatsapp.com",
    "0.0.0.0 dyn.web.whatsapp.com",
    "0.0.0.0 w1.web.whatsapp.com",
    "0.0.0.0 api.whatsapp.com",
    "0.0.0.0 chat.whatsapp.com",
    "0.0.0.0 faq.whatsapp.com",
    "0.0.0.0 business.whatsapp.com",
    "0.0.0.0 whatsapp.net",
    "0.0.0.0 static.whatsapp.net",
    "0.0.0.0 e1.whatsapp.net",
    "0.0.0.0 g.whatsapp.net",
    "0.0.0.0 v.whatsapp.net",
    "0.0.0.0 mmg.whatsapp.net",
    "0.0.0.0 mme.whatsapp.net",
    "0.0.0.0 pps.whatsapp.net",
    "0.0.0.0 wa.me",
};

const char kRedditHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.reddit.com",
    "0.0.0.0 reddit.com",
    "0.0.0.0 old.reddit.com",
    "0.0.0.0 oauth.reddit.com",
    "0.0.0.0 redd.it",
    "0.0.0.0 i.redd.it",
};

const char kTikTokHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.tiktok.com",
    "0.0.0.0 tiktok.com",
    "0.0.0.0 m.tiktok.com",
    "0.0.0.0 vm.tiktok.com",
    "0.0.0.0 vt.tiktok.com",
    "0.0.0.0 webcast.tiktok.com",
    "0.0.0.0 tiktokcdn.com",
    "0.0.0.0 musical.ly",
};

const char kLineHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.line.me",
    "0.0.0.0 line.me",
    "0.0.0.0 access.line.me",
    "0.0.0.0 api.line.me",
    "0.0.0.0 liff.line.me",
    "0.0.0.0 store.line.me",
    "0.0.0.0 timeline.line.me",
    "0.0.0.0 today.line.me",
    "0.0.0.0 notify-bot.line.me",
    "0.0.0.0 line-apps.com",
    "0.0.0.0 legy.line-apps.com",
    "0.0.0.0 obs.line-apps.com",
    "0.0.0.0 scdn.line-apps.com",
    "0.0.0.0 line-scdn.net",
    "0.0.0.0 static.line-scdn.net",
    "0.0.0.0 profile.line-scdn.net",
    "0.0.0.0 stickershop.line-scdn.net",
    "0.0.0.0 line.naver.jp",
    "0.0.0.0 gd2.line.naver.jp",
    "0.0.0.0 lin.ee",
};

const char kMyspaceHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.myspace.com",
    "0.0.0.0 myspace.com",
    "0.0.0.0 m.myspace.com",
    "0.0.0.0 myspacecdn.com",
    "0.0.0.0 x.myspacecdn.com",
};

const char kBadooHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.badoo.com",
    "0.0.0.0 badoo.com",
    "0.0.0.0 m.badoo.com",
    "0.0.0.0 eu1.badoo.com",
    "0.0.0.0 us1.badoo.com",
    "0.0.0.0 corp.badoo.com",
    "0.0.0.0 badoocdn.com",
    "0.0.0.0 eu1.badoocdn.com",
    "0.0.0.0 us1.badoocdn.com",
    "0.0.0.0 pd1eu.badoocdn.com",
    "0.0.0.0 pd1us.badoocdn.com",
};

const char kTumblrHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.tumblr.com",
    "0.0.0.0 tumblr.com",
    "0.0.0.0 api.tumblr.com",
    "0.0.0.0 assets.tumblr.com",
    "0.0.0.0 secure.assets.tumblr.com",
    "0.0.0.0 static.tumblr.com",
    "0.0.0.0 media.tumblr.com",
    "0.0.0.0 64.media.tumblr.com",
    "0.0.0.0 va.media.tumblr.com",
    "0.0.0.0 platform.tumblr.com",
    "0.0.0.0 tmblr.co",
};

const char kVkHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.vk.com",
    "0.0.0.0 vk.com",
    "0.0.0.0 m.vk.com",
    "0.0.0.0 api.vk.com",
    "0.0.0.0 vkontakte.ru",
};

const char kFlickrHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.flickr.com",
    "0.0.0.0 flickr.com",
    "0.0.0.0 api.flickr.com",
    "0.0.0.0 live.staticflickr.com",
    "0.0.0.0 combo.staticflickr.com",
    "0.0.0.0 flic.kr",
};

const char kMeetupHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.meetup.com",
    "0.0.0.0 meetup.com",
    "0.0.0.0 secure.meetup.com",
    "0.0.0.0 api.meetup.com",
    "0.0.0.0 secure.meetupstatic.com",
    "0.0.0.0 meetu.ps",
};

const char kQqHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.qq.com",
    "0.0.0.0 qq.com",
    "0.0.0.0 im.qq.com",
    "0.0.0.0 i.qq.com",
    "0.0.0.0 w.qq.com",
    "0.0.0.0 web.qq.com",
    "0.0.0.0 qzone.qq.com",
    "0.0.0.0 user.qzone.qq.com",
    "0.0.0.0 h5.qzone.qq.com",
    "0.0.0.0 mobile.qzone.qq.com",
    "0.0.0.0 qzs.qq.com",
    "0.0.0.0 imgcache.qq.com",
    "0.0.0.0 ptlogin2.qq.com",
    "0.0.0.0 xui.ptlogin2.qq.com",
    "0.0.0.0 graph.qq.com",
    "0.0.0.0 connect.qq.com",
    "0.0.0.0 qzonestyle.gtimg.cn",
    "0.0.0.0 q1.qlogo.cn",
};

const char kTinderHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.tinder.com",
    "0.0.0.0 tinder.com",
    "0.0.0.0 api.gotinder.com",
    "0.0.0.0 images-ssl.gotinder.com",
};

const char kSnapchatHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.snapchat.com",
    "0.0.0.0 snapchat.com",
    "0.0.0.0 accounts.snapchat.com",
    "0.0.0.0 web.snapchat.com",
    "0.0.0.0 app.snapchat.com",
    "0.0.0.0 story.snapchat.com",
    "0.0.0.0 map.snapchat.com",
    "0.0.0.0 t.snapchat.com",
    "0.0.0.0 cf-st.sc-cdn.net",
    "0.0.0.0 feelinsonice-hrd.appspot.com",
};

const char kYyHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.yy.com",
    "0.0.0.0 yy.com",
    "0.0.0.0 m.yy.com",
    "0.0.0.0 web.yy.com",
    "0.0.0.0 lgn.yy.com",
    "0.0.0.0 zc.yy.com",
    "0.0.0.0 aq.yy.com",
    "0.0.0.0 udb.yy.com",
    "0.0.0.0 vip.yy.com",
    "0.0.0.0 pay.yy.com",
    "0.0.0.0 kf.yy.com",
    "0.0.0.0 hd.yy.com",
    "0.0.0.0 edu.yy.com",
    "0.0.0.0 mall.yy.com",
    "0.0.0.0 game.yy.com",
    "0.0.0.0 ir.yy.com",
    "0.0.0.0 yydl.duowan.com",
    "0.0.0.0 duowan.com",
};

// Mix took over StumbleUpon, whose domain now leads to it.
const char kMixHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.mix.com",
    "0.0.0.0 mix.com",
    "0.0.0.0 stumbleupon.com",
};

const char kTaggedHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.tagged.com",
    "0.0.0.0 tagged.com",
    "0.0.0.0 m.tagged.com",
    "0.0.0.0 secure.tagged.com",
    "0.0.0.0 tagstat.com",
};

const char kTwitchHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.twitch.tv",
    "0.0.0.0 twitch.tv",
    "0.0.0.0 m.twitch.tv",
    "0.0.0.0 api.twitch.tv",
    "0.0.0.0 gql.twitch.tv",
    "0.0.0.0 id.twitch.tv",
    "0.0.0.0 player.twitch.tv",
    "0.0.0.0 clips.twitch.tv",
    "0.0.0.0 irc-ws.chat.twitch.tv",
    "0.0.0.0 usher.ttvnw.net",
    "0.0.0.0 static.twitchcdn.net",
    "0.0.0.0 static-cdn.jtvnw.net",
};

const char kMediumHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.medium.com",
    "0.0.0.0 medium.com",
    "0.0.0.0 api.medium.com",
    "0.0.0.0 miro.medium.com",
    "0.0.0.0 cdn-images-1.medium.com",
    "0.0.0.0 cdn-static-1.medium.com",
    "0.0.0.0 glyph.medium.com",
};

const char kXingHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.xing.com",
    "0.0.0.0 xing.com",
    "0.0.0.0 login.xing.com",
    "0.0.0.0 api.xing.com",
    "0.0.0.0 dev.xing.com",
    "0.0.0.0 profile-images.xing.com",
};

const char kNextdoorHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.nextdoor.com",
    "0.0.0.0 nextdoor.com",
    "0.0.0.0 us1-photo.nextdoor.com",
    "0.0.0.0 ca.nextdoor.com",
    "0.0.0.0 nextdoor.co.uk",
    "0.0.0.0 nextdoor.nl",
    "0.0.0.0 nextdoor.de",
    "0.0.0.0 nextdoor.fr",
};

const char kFoursquareHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.foursquare.com",
    "0.0.0.0 foursquare.com",
    "0.0.0.0 api.foursquare.com",
    "0.0.0.0 developer.foursquare.com",
    "0.0.0.0 4sq.com",
    "0.0.0.0 ss0.4sqi.net",
    "0.0.0.0 ss1.4sqi.net",
    "0.0.0.0 fastly.4sqi.net",
    "0.0.0.0 igx.4sqi.net",
    "0.0.0.0 playfoursquare.s3.amazonaws.com",
    "0.0.0.0 swarmapp.com",
};

const char kCrunchyrollHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.crunchyroll.com",
    "0.0.0.0 crunchyroll.com",
    "0.0.0.0 static.crunchyroll.com",
    "0.0.0.0 img1.ak.crunchyroll.com",
    "0.0.0.0 api.crunchyroll.com",
    "0.0.0.0 beta-api.crunchyroll.com",
};

const char kWattpadHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.wattpad.com",
    "0.0.0.0 wattpad.com",
    "0.0.0.0 m.wattpad.com",
    "0.0.0.0 api.wattpad.com",
    "0.0.0.0 a.wattpad.com",
    "0.0.0.0 img.wattpad.com",
    "0.0.0.0 embed.wattpad.com",
    "0.0.0.0 support.wattpad.com",
    "0.0.0.0 w.tt",
    "0.0.0.0 my.w.tt",
};

const char kSinaWeiboHosts[][Catalogue::kEntrySize] = {
    "0.0.0.0 www.weibo.com",
    "0.0.0.0 weibo.com",
    "0.0.0.0 s.weibo.com",
    "0.0.0.0 api.weibo.com",
    "0.0.0.0 passport.weibo.com",
    "0.0.0.0 weibo.cn",
    "0.0.0.0 m.weibo.cn",
    "0.0.0.0 login.sina.com.cn",
    "0.0.0.0 t.cn",
    "0.0.0.0 ww1.sinaimg.cn",
    "0.0.0.0 wx1.sinaimg.cn",
};

struct Network {
    const char* name;
    HostTable table;
};

template <std::size_t N>
constexpr HostTable Table(const char (&entries)[N][Catalogue::kEntrySize]) {
    return {entries, static_cast<int>(N)};
}

// Catalogue order: the index of a network is its slot in the model and in the list rows.
const Network kNetworks[Catalogue::kCount] = {
    {"Facebook", Table(kFacebookHosts)},
    {"Twitter", Table(kTwitterHosts)},
    {"YouTube", Table(kYouTubeHosts)},
    {"Linkedin", Table(kLinkedinHosts)},
    {"Pinterest", Table(kPinterestHosts)},
    {"Instagram", Table(kInstagramHosts)},
    {"WhatsApp", Table(kWhatsAppHosts)},
    {"Reddit", Table(kRedditHosts)},
    {"TikTok", Table(kTikTokHosts)},
    {"LINE", Table(kLineHosts)},
    {"Myspace", Table(kMyspaceHosts)},
    {"Badoo", Table(kBadooHosts)},
    {"Tumblr", Table(kTumblrHosts)},
    {"VK", Table(kVkHosts)},
    {"Flickr", Table(kFlickrHosts)},
    {"Meetup", Table(kMeetupHosts)},
    {"QQ & QZone", Table(kQqHosts)},
    {"Tinder", Table(kTinderHosts)},
    {"Snapchat", Table(kSnapchatHosts)},
    {"YY", Table(kYyHosts)},
    {"Mix", Table(kMixHosts)},
    {"Tagged", Table(kTaggedHosts)},
    {"Twitch", Table(kTwitchHosts)},
    {"Medium", Table(kMediumHosts)},
    {"XING", Table(kXingHosts)},
    {"Nextdoor", Table(kNextdoorHosts)},
    {"Foursquare", Table(kFoursquareHosts)},
    {"Crunchyroll", Table(kCrunchyrollHosts)},
    {"Wattpad", Table(kWattpadHosts)},
    {"Sina Weibo", Table(kSinaWeiboHosts)},
};

}  // namespace

const char* Catalogue::Name(int index) { return (index >= 0 && index < kCount) ? kNetworks[index].name : ""; }

HostTable Catalogue::TableFor(const char* name) {
    if (name == nullptr) return {nullptr, 0};
    for (const Network& network : kNetworks) {
        if (EqualsNoCase(name, network.name)) return network.table;
    }
    return {nullptr, 0};
}

}  // namespace hushline
