/*
 * Collects the part types the program asks for and ends the program with a readable name when one
 * is missing. The header's asked_part variables fill the list during static initialisation, so it
 * is complete only once that is over.
 */
#include "ui/app.hpp"

#include <cxxabi.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace kemu::ui {

namespace {

// Filled while the program's static objects are made, in no fixed order: a function's static is there first.
std::vector<const std::type_info*>& asked_list() {
    static std::vector<const std::type_info*> list;
    return list;
}

std::string readable(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                           &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

const std::vector<const std::type_info*>& asked_parts() { return asked_list(); }

const std::type_info* note_asked_part(const std::type_info& type) {
    // Keeping the address is sound because type_info objects live until the program ends.
    asked_list().push_back(&type);
    return &type;
}

void missing_part(const std::type_info& type, const char* what) {
    const auto name = readable(type);
    spdlog::critical("{} is missing: {}", what, name);
    std::fprintf(stderr, "%s is missing: %s\n", what, name.c_str());
    std::abort();
}

}  // namespace kemu::ui
