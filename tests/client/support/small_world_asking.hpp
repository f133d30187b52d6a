#pragma once
// Asks the small world's cyclopedia channel directly, without a client: a request's answers as the client's own
// parser reads them, and the messages of one kind among them.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/cyclopedia/message.hpp"
#include "testserver/cyclopedia.hpp"
#include "testserver/script.hpp"

namespace vandel::testing {

// The world's answers to one cyclopedia request, as the client parses them.
inline std::vector<kemu::game::cyclopedia::CyclopediaMsg> ask(kemu::testserver::LiveWorld& world,
                                                              const std::string& request) {
    kemu::testserver::Bytes message{kemu::testserver::cyclopedia_extended, kemu::testserver::cyclopedia_sub_opcode,
                                    static_cast<std::uint8_t>(request.size() & 0xFF),
                                    static_cast<std::uint8_t>(request.size() >> 8)};
    message.insert(message.end(), request.begin(), request.end());
    std::vector<kemu::game::cyclopedia::CyclopediaMsg> out;
    for (const auto& answer : world.answer(message)) {
        if (answer.size() < 4 || answer[0] != kemu::testserver::cyclopedia_extended) continue;
        auto parsed = kemu::game::cyclopedia::parse(
            std::string_view(reinterpret_cast<const char*>(answer.data()) + 4, answer.size() - 4));
        EXPECT_TRUE(parsed) << request;
        if (parsed) out.push_back(std::move(*parsed));
    }
    return out;
}

template <class T>
std::vector<T> all_of(const std::vector<kemu::game::cyclopedia::CyclopediaMsg>& messages) {
    std::vector<T> out;
    for (const auto& m : messages) {
        if (const auto* t = std::get_if<T>(&m.value)) out.push_back(*t);
    }
    return out;
}

// The house messages of one kind among the answers.
template <class T>
std::vector<T> houses_of(const std::vector<kemu::game::cyclopedia::CyclopediaMsg>& messages) {
    std::vector<T> out;
    for (const auto& h : all_of<kemu::game::cyclopedia::HouseMessage>(messages)) {
        if (const auto* t = std::get_if<T>(&h.message->value)) out.push_back(*t);
    }
    return out;
}

}  // namespace vandel::testing
