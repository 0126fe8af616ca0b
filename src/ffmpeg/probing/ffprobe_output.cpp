/*
 * Turns ffprobe's JSON text into structs: the text is made valid UTF-8 and parsed, then
 * read_output walks the tree, handing each stream to read_stream and the format to read_format.
 * Each of these puts a RecordReader over one JSON value, reads fields by index and ends with
 * result(), which gives the struct or the first error. A failure in a nested record also fails the
 * record around it, so a caller never receives a partly filled output.
 */
#include "ffmpeg/probing/ffprobe_output.h"

#include <array>
#include <limits>
#include <span>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "strict_json.h"
#include "utf8_text.h"

namespace vantrel {

namespace {

using nlohmann::json;

// Reads the fields of one record, written as an object or as an array in
// field order. The first problem is kept; later reads then do nothing.
class RecordReader {
public:
    // Object fields are found by name and array fields by position, so `names` must be in array
    // order. The reader holds a reference and views, not copies: the JSON value and the names must
    // outlive it.
    RecordReader(const json& value, std::span<const std::string_view> names, std::string_view record)
        : value_(value), names_(names), record_(record) {
        if (value.is_array() && value.size() > names.size()) {
            fail(fmt::format("{} has {} values, at most {} expected", record, value.size(), names.size()));
        } else if (!value.is_object() && !value.is_array()) {
            fail(fmt::format("{} is not an object", record));
        }
    }

    void text(std::size_t index, std::optional<std::string>& out) {
        const json* field = find(index);
        if (!field) return;
        if (!field->is_string()) return wrong_type(index, "a string");
        out = field->get<std::string>();
    }

    void unsigned32(std::size_t index, std::optional<std::uint32_t>& out) {
        const json* field = find(index);
        if (!field) return;
        constexpr auto kMax = std::numeric_limits<std::uint32_t>::max();
        // Parsed non-negative integers are stored as unsigned, so -1, 1920.0 and a quoted "1920"
        // are all refused. The type test comes first because converting a negative number would
        // wrap it into a large one.
        if (field->is_number_unsigned() && field->get<std::uint64_t>() <= kMax) {
            out = static_cast<std::uint32_t>(field->get<std::uint64_t>());
        } else {
            wrong_type(index, "an integer from 0 to 4294967295");
        }
    }

    template <typename Record, typename ReadOne>
    void record(std::size_t index, std::optional<Record>& out, ReadOne read_one) {
        const json* field = find(index);
        if (!field) return;
        auto read = read_one(*field);
        // The nested reader's message already names its own record, so it is passed up unchanged.
        if (!read) return fail(read.error());
        out = std::move(*read);
    }

    template <typename Record, typename ReadOne>
    void records(std::size_t index, std::optional<std::vector<Record>>& out, ReadOne read_one) {
        const json* field = find(index);
        if (!field) return;
        if (!field->is_array()) return wrong_type(index, "an array");
        // Items gather in a local vector, so `out` stays empty if one of them fails. An empty
        // array still sets `out` to an empty vector, unlike a missing key.
        std::vector<Record> items;
        for (const json& item : *field) {
            auto read = read_one(item);
            if (!read) return fail(read.error());
            items.push_back(std::move(*read));
        }
        out = std::move(items);
    }

    template <typename Record>
    std::expected<Record, std::string> result(Record record) const {
        // Call this after the last read: the fields filled before an error are dropped together
        // with the record, and the error is returned instead.
        if (error_) return std::unexpected(*error_);
        return record;
    }

private:
    // The field's value, or null when it is missing, JSON null or reading already failed.
    const json* find(std::size_t index) const {
        // Every read goes through here, so this one test is what turns all reads after a failure
        // into no-ops.
        if (error_) return nullptr;
        const json* field = nullptr;
        if (value_.is_object()) {
            const auto it = value_.find(std::string(names_[index]));
            if (it != value_.end()) field = &*it;
        } else if (index < value_.size()) {
            // An array that stops early leaves `field` null, just as an absent key does: a stream
            // of two values has no width.
            field = &value_[index];
        }
        return field && !field->is_null() ? field : nullptr;
    }

    void wrong_type(std::size_t index, std::string_view expected) {
        fail(fmt::format("`{}` of {} is not {}", names_[index], record_, expected));
    }

    void fail(std::string message) {
        if (!error_) error_ = std::move(message);
    }

    const json& value_;
    std::span<const std::string_view> names_;
    std::string_view record_;
    std::optional<std::string> error_;
};

std::expected<FfprobeFormat, std::string> read_format(const json& value) {
    static constexpr std::array<std::string_view, 3> kNames = {"duration", "size", "bit_rate"};
    RecordReader reader(value, kNames, "format");
    FfprobeFormat format;
    reader.text(0, format.duration);
    reader.text(1, format.size);
    reader.text(2, format.bit_rate);
    return reader.result(std::move(format));
}

std::expected<FfprobeStream, std::string> read_stream(const json& value) {
    // The position of each name is the index passed to the reads below, so both must change
    // together; 2 is the width by key and by array position.
    static constexpr std::array<std::string_view, 6> kNames = {"codec_type", "codec_name",   "width",
                                                               "height",     "r_frame_rate", "avg_frame_rate"};
    RecordReader reader(value, kNames, "stream");
    FfprobeStream stream;
    reader.text(0, stream.codec_type);
    reader.text(1, stream.codec_name);
    reader.unsigned32(2, stream.width);
    reader.unsigned32(3, stream.height);
    reader.text(4, stream.r_frame_rate);
    reader.text(5, stream.avg_frame_rate);
    return reader.result(std::move(stream));
}

std::expected<FfprobeOutput, std::string> read_output(const json& value) {
    static constexpr std::array<std::string_view, 2> kNames = {"streams", "format"};
    RecordReader reader(value, kNames, "the document");
    FfprobeOutput output;
    reader.records(0, output.streams, read_stream);
    reader.record(1, output.format, read_format);
    return reader.result(std::move(output));
}

}  // namespace

std::expected<FfprobeOutput, std::string> parse_ffprobe_output(std::string_view document) {
    // Repairing the bytes before parsing keeps one raw byte in a tag or file name from making the
    // whole document unreadable.
    const auto value = parse_strict_json(to_valid_utf8(document));
    if (!value) return std::unexpected(fmt::format("unreadable ffprobe output: {}", value.error()));
    auto output = read_output(*value);
    if (!output) return std::unexpected(fmt::format("unreadable ffprobe output: {}", output.error()));
    return output;
}

}  // namespace vantrel
