#include "base/case_mapping.hpp"

#include <spdlog/spdlog.h>
#include <unicode/ucasemap.h>
#include <unicode/uvernum.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include "base/shared_library.hpp"

namespace kemu::base::case_mapping {

namespace {

using CaseMapper = std::int32_t (*)(const UCaseMap*, char*, std::int32_t, const char*, std::int32_t, UErrorCode*);

// The few ICU functions used here; ICU's exported names carry its major version.
struct Icu {
    UCaseMap* (*open)(const char*, std::uint32_t, UErrorCode*);
    void (*close)(UCaseMap*);
    CaseMapper upper;
    CaseMapper lower;
};

template <class F>
bool bind(void* library, const char* name, F& function) {
    return ::kemu::base::bind_symbol(library, (std::string(name) + "_" U_ICU_VERSION_SHORT).c_str(), function);
}

// Loaded on the first text that needs it, from any thread; null when ICU cannot be loaded.
const Icu* icu() {
    static const Icu* const loaded = []() -> const Icu* {
        std::string why;
        void* library = ::kemu::base::open_shared_library("libicuuc.so." U_ICU_VERSION_SHORT, why);
        if (library == nullptr) {
            spdlog::warn("ui: ICU could not be loaded; texts keep their case e={}", why);
            return nullptr;
        }
        static Icu i{};
        const bool bound = bind(library, "ucasemap_open", i.open) && bind(library, "ucasemap_close", i.close) &&
                           bind(library, "ucasemap_utf8ToUpper", i.upper) &&
                           bind(library, "ucasemap_utf8ToLower", i.lower);
        if (!bound) {
            spdlog::warn("ui: ICU lacks a case-mapping function; texts keep their case");
            return nullptr;
        }
        return &i;
    }();
    return loaded;
}

bool ascii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string map_case(std::string_view text, bool to_upper) {
    if (text.empty() || text.size() > INT32_MAX / 4) return std::string(text);
    if (ascii(text)) {
        std::string out(text);
        for (char& c : out) {
            if (to_upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (!to_upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return out;
    }
    const Icu* lib = icu();
    if (lib == nullptr) return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    // The root locale: no language's special rules, the same result on every desktop.
    std::unique_ptr<UCaseMap, void (*)(UCaseMap*)> map(lib->open("", 0, &status), lib->close);
    if (U_FAILURE(status) || !map) return std::string(text);
    const auto length = static_cast<std::int32_t>(text.size());
    // Case mapping can grow a text (one "ß" becomes "SS"), never past three times its length.
    std::string out(text.size() * 3, '\0');
    const CaseMapper mapper = to_upper ? lib->upper : lib->lower;
    const std::int32_t written =
        mapper(map.get(), out.data(), static_cast<std::int32_t>(out.size()), text.data(), length, &status);
    if (U_FAILURE(status) || written < 0) return std::string(text);
    out.resize(static_cast<std::size_t>(written));
    return out;
}

}  // namespace

std::string upper(std::string_view text) { return map_case(text, true); }
std::string lower(std::string_view text) { return map_case(text, false); }

}  // namespace kemu::base::case_mapping
