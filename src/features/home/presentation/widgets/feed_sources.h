#pragma once

namespace tavora::profile {
class ProfileRepository;
}

namespace tavora::home {

class MainRepository;

// What a feed page and the views it builds fetch from: the catalogue (the feed itself, the
// daily pick) and the account (the daily pick's help texts, the signed-in user). Both are
// single instances that outlive every page.
struct FeedSources {
    MainRepository& main;
    profile::ProfileRepository& profile;
};

} // namespace tavora::home
