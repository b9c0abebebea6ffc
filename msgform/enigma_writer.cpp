/*
 * Turns a message into one run of bytes and back, so that it can pass from one process to another.
 * The eight fields carry no names: only their order tells them apart, so a field added, moved or
 * dropped on the encoding side must change the same way on the decoding side.
 */
#include "msgform/enigma_writer.h"

#include <charconv>
#include <cstdint>

namespace {

// A field's length needs no more digits than the whole input's size.
constexpr size_t kLengthDigitsMax = 7;

void Put(std::string& out, std::string_view field) {
    out += std::to_string(field.size());
    out += ':';
    out += field;
}

// Cuts the first field off the front of `in`: "5:hello2:ab" gives "hello" and leaves "2:ab". On
// false neither `in` nor `field` has changed.
bool Take(std::string_view& in, std::string& field) {
    const size_t colon = in.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > kLengthDigitsMax) return false;
    size_t length = 0;
    const auto [end, ec] = std::from_chars(in.data(), in.data() + colon, length);
    // The digits must reach right up to the colon, so "1x:" is refused. The colon lies inside
    // `in`, so the subtraction cannot wrap.
    if (ec != std::errc() || end != in.data() + colon || length > in.size() - colon - 1)
        return false;
    field.assign(in.substr(colon + 1, length));
    in.remove_prefix(colon + 1 + length);
    return true;
}

}  // namespace

std::string EncodeEnigmaMessage(const EnigmaMessage& m) {
    std::string out;
    for (std::string_view field : {std::string_view(m.areaTag), std::string_view(m.to),
                                   std::string_view(m.from), std::string_view(m.subject),
                                   std::string_view(m.body), std::string_view(m.cp437Body)})
        Put(out, field);
    Put(out, std::to_string(int64_t(m.when)));
    Put(out, m.uuid);
    return out;
}

bool DecodeEnigmaMessage(std::string_view in, EnigmaMessage& m, std::string& error) {
    std::string when;
    for (std::string* field : {&m.areaTag, &m.to, &m.from, &m.subject, &m.body, &m.cp437Body,
                               &when, &m.uuid})
        if (!Take(in, *field)) {
            error = "the message handed over is cut short or malformed";
            return false;
        }
    int64_t seconds = 0;
    const auto [end, ec] = std::from_chars(when.data(), when.data() + when.size(), seconds);
    // Bytes left after the eighth field are refused too. On false `m` may already be partly
    // filled.
    if (!in.empty() || when.empty() || ec != std::errc() || end != when.data() + when.size()) {
        error = "the message handed over is malformed";
        return false;
    }
    m.when = std::time_t(seconds);
    return true;
}
