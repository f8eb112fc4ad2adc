// Any bytes: the reader accepts or rejects them as a whole without undefined behaviour, and what
// it accepts writes back in a form that reads again to the same content and the same bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/io/config_file.h"

namespace {

// NaN is the one value that is not equal to itself.
bool has_nan(const mv::Value& value) {
    if (value.is_real())
        return std::isnan(value.as_real());
    for (const mv::Value& item : value.as_list()) {
        if (has_nan(item))
            return true;
    }
    for (const auto& [key, item] : value.as_map()) {
        if (has_nan(item))
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    mv::ConfigFile file;
    if (file.parse(bytes) != mv::ConfigFile::Status::Ok) {
        if (!file.get_sections().empty())
            std::abort();  // a failed read keeps nothing
        return 0;
    }
    const std::string written = file.to_text();
    mv::ConfigFile again;
    if (again.parse(written) != mv::ConfigFile::Status::Ok)
        std::abort();
    if (again.to_text() != written)
        std::abort();
    for (const std::string& section : file.get_sections()) {
        for (const std::string& key : file.get_section_keys(section)) {
            const mv::Value* before = file.find(section, key);
            const mv::Value* after = again.find(section, key);
            if (!after || (!has_nan(*before) && !(*before == *after)))
                std::abort();
        }
    }
    return 0;
}
