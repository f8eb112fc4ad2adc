/*
 * Builds the settings from compile-time macros and the environment on the first get(); later calls
 * return the same object, so changes made through the reference last for the whole run.
 */
#include "engine/platform/project_settings.h"

#include <cstdlib>
#include <cstring>

namespace mv {

ProjectSettings ProjectSettings::defaults() {
    ProjectSettings s;
    s.version = MV_PROJECT_VERSION;
    if (s.version.empty()) s.version = "0.1.0";
    s.android_download_url = MV_ANDROID_DOWNLOAD_URL;
    const char* preview = std::getenv("MV_MOBILE_PREVIEW");
    s.mobile_preview = preview && std::strcmp(preview, "1") == 0;
    return s;
}

ProjectSettings& ProjectSettings::get() {
    static ProjectSettings settings = defaults();
    return settings;
}

}  // namespace mv
