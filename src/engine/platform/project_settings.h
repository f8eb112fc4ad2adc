#pragma once

#include <string>

namespace mv {

// Settings of the build and the project, readable everywhere; tests may change them.
struct ProjectSettings {
    std::string version;            // the project's version, "0.1.0" unless the build says otherwise
    bool mobile_preview = false;    // show the touch layout on a desktop
    std::string android_download_url;  // set by the build (MV_ANDROID_DOWNLOAD_URL); may be empty

    static ProjectSettings& get();
    // The build's values; MV_MOBILE_PREVIEW=1 in the environment turns the preview on.
    static ProjectSettings defaults();
};

}  // namespace mv
