#include "testserver/announcements.hpp"

#include <stdexcept>
#include <string>

#include "assetgen/ids.hpp"
#include "base/bytes.hpp"

namespace kemu::testserver {

namespace {

void put_text(base::ByteWriter& out, const std::string& text) {
    if (!out.string_u16(text)) throw std::length_error("world text too long");
}

}  // namespace

std::vector<Bytes> announcement_for(std::string_view said) {
    base::ByteWriter out;
    if (said == "notice") {
        // 0x15: the information text of the quit dialog's "For Your Information".
        out.u8(0x15);
        put_text(out, notice_text);
        return {out.take()};
    }
    if (said == "chronicle") {
        // 0x96: a read-only text window (its maximum length is the text's own) without writer or date.
        std::string text;
        for (int i = 1; i <= chronicle_lines; ++i) text += "Chronicle line " + std::to_string(i) + (i < chronicle_lines ? "\n" : "");
        out.u8(0x96);
        out.u32(0x0401);
        out.u16(assetgen::ids::book);
        out.u16(static_cast<std::uint16_t>(text.size()));
        put_text(out, text);
        put_text(out, "");
        put_text(out, "");
        return {out.take()};
    }
    return {};
}

}  // namespace kemu::testserver
