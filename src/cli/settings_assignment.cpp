/*
 * Sets compression settings from text through one table, SETTING_FIELDS, that pairs a field name
 * with a function that assigns it and one that describes its accepted values. For most fields both
 * functions are generated from the member pointer: its type selects a FieldValue specialization,
 * which does the reading and the describing. Fields with a special "none" value or a list have
 * handwritten functions instead. assign_setting looks the name up, runs the assignment on a copy
 * and stores the copy only on success. The name list and the accepted-value texts come from the
 * same table, so help and error messages follow it.
 */
#include "cli/settings_assignment.h"

#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "settings/enum_from_text.h"
#include "settings/settings_text.h"

namespace vantrel {

namespace {

// How a field type is read from text and described to the user.
template <class T>
struct FieldValue;

template <>
struct FieldValue<std::string> {
    // Keeps the text exactly as given, white space included, and cannot fail; the optional is
    // there only to match the other readers.
    static std::optional<std::string> read(std::string_view text) { return std::string(text); }
    static std::string accepted() { return "any text"; }
};

template <>
struct FieldValue<bool> {
    static std::optional<bool> read(std::string_view text) { return read_bool_value(text); }
    static std::string accepted() { return "true, false, 1 or 0"; }
};

template <>
struct FieldValue<float> {
    static std::optional<float> read(std::string_view text) { return read_f32_value(text); }
    static std::string accepted() { return "a decimal number, e.g. 1.5"; }
};

template <>
struct FieldValue<double> {
    static std::optional<double> read(std::string_view text) { return read_f64_value(text); }
    static std::string accepted() { return "a decimal number, e.g. 1.5"; }
};

template <>
struct FieldValue<std::uint32_t> {
    static std::optional<std::uint32_t> read(std::string_view text) { return read_u32_text(text); }
    static std::string accepted() { return "a whole number from 0 to 4294967295"; }
};

template <>
struct FieldValue<std::int32_t> {
    static std::optional<std::int32_t> read(std::string_view text) { return read_i32_value(text); }
    static std::string accepted() { return "a whole number from -2147483648 to 2147483647"; }
};

template <>
struct FieldValue<std::uint64_t> {
    static std::optional<std::uint64_t> read(std::string_view text) { return read_u64_value(text); }
    static std::string accepted() { return "a whole number from 0 to 18446744073709551615"; }
};

template <>
struct FieldValue<CropRect> {
    static std::optional<CropRect> read(std::string_view text) { return read_crop_value(text); }
    static std::string accepted() { return "X,Y,W,H: four decimal numbers, fractions of the frame (0,0,1,1 = whole)"; }
};

// Covers the enumeration fields with one specialization. A field type that is neither an
// enumeration nor specialized above does not compile, because the primary template has no
// definition.
template <class E>
    requires std::is_enum_v<E>
struct FieldValue<E> {
    static std::optional<E> read(std::string_view text) { return enum_from_text<E>(text); }
    static std::string accepted() {
        std::vector<std::string> choices;
        // Positions count from 0 in the order of enum_members, so reordering the members changes
        // the numbers shown to the user.
        std::size_t position = 0;
        for (const E member : enum_members<E>()) {
            choices.push_back(fmt::format("{} ({}, \"{}\")", member_name(member), position++, label(member)));
        }
        return fmt::format("a name, position or label: {}", fmt::join(choices, ", "));
    }
};

// Member access on an lvalue yields a reference type; stripping it gives the plain type that the
// FieldValue specializations are written for.
template <auto Member>
using MemberType = std::remove_cvref_t<decltype(std::declval<CompressionSettings&>().*Member)>;

// Instantiated once per member, which yields an ordinary function whose address fits
// SettingField::assign. When the text cannot be read, the field keeps its value.
template <auto Member>
bool assign_member(CompressionSettings& settings, std::string_view text) {
    auto value = FieldValue<MemberType<Member>>::read(text);
    if (!value) return false;
    settings.*Member = std::move(*value);
    return true;
}

template <auto Member>
std::string member_accepted() {
    return FieldValue<MemberType<Member>>::accepted();
}

// "none" is the quality mode's value, which no one should have to type out.
bool assign_target_size(CompressionSettings& settings, std::string_view text) {
    // Tested before the general reader, since "none" stands for the NO_SIZE_TARGET constant. Other
    // texts are read according to the field's own type.
    if (equal_ignoring_ascii_case(trim_white_space(text), "none")) {
        settings.target_size = NO_SIZE_TARGET;
        return true;
    }
    return assign_member<&CompressionSettings::target_size>(settings, text);
}

// The field is an optional, for which FieldValue has no specialization, so "none" empties it here
// and a number is read directly.
bool assign_audio_bitrate(CompressionSettings& settings, std::string_view text) {
    if (equal_ignoring_ascii_case(trim_white_space(text), "none")) {
        settings.audio_bitrate_kbps.reset();
        return true;
    }
    const auto kbps = read_u32_text(text);
    if (kbps) settings.audio_bitrate_kbps = *kbps;
    return kbps.has_value();
}

std::string audio_bitrate_accepted() { return "none (the original) or kbps, e.g. 128"; }

std::string target_size_accepted() {
    return "none (no target), 0 (read custom_target_text) or a preset in megabytes or percent, e.g. 25";
}

// The whole list at once; each new cut takes the next id, as if added one by one.
bool assign_cuts(CompressionSettings& settings, std::string_view text) {
    // The ranges are gathered first, so a bad one late in the list is found before the existing
    // cuts are touched.
    std::vector<TimeRange> ranges;
    const std::string_view trimmed = trim_white_space(text);
    // Empty text and "none" both skip the parsing and end up clearing the list.
    if (!trimmed.empty() && !equal_ignoring_ascii_case(trimmed, "none")) {
        std::size_t begin = 0;
        while (true) {
            const std::size_t comma = trimmed.find(',', begin);
            // For "2-3.5,10-12" the first comma is at 5, so this reads "2-3.5" and continues at 6.
            // With no further comma, `comma - begin` is larger than what remains and substr stops
            // at the end of the text. A trailing comma leaves an empty last item, which is not a
            // range and fails the whole list.
            const auto range = read_time_range(trimmed.substr(begin, comma - begin));
            if (!range) return false;
            ranges.push_back(*range);
            if (comma == std::string_view::npos) break;
            begin = comma + 1;
        }
    }
    // Replaces the old cuts but does not reset next_cut_id, so new ids go on from the old ones:
    // with next_cut_id at 3, two ranges become cuts 3 and 4 and leave it at 5.
    settings.cuts.clear();
    for (const TimeRange& range : ranges) append_cut(settings, range);
    return true;
}

std::string cuts_accepted() { return "none, or START-END[,START-END...] in seconds, e.g. 2-3.5,10-12"; }

// Plain function pointers rather than std::function let the table be a compile-time constant.
struct SettingField {
    std::string_view name;
    bool (*assign)(CompressionSettings&, std::string_view);
    std::string (*accepted)();
};

// Table entry for a field whose type alone decides how it is read and described.
template <auto Member>
constexpr SettingField field(std::string_view name) {
    return {name, &assign_member<Member>, &member_accepted<Member>};
}

using S = CompressionSettings;

// The order here is the order in which help and the unknown-setting message list the names. The
// size must match the number of entries: too many do not compile, while too few would leave
// entries with an empty name and null functions. A field with its own rules, such as "cuts", names
// its functions directly.
constexpr std::array<SettingField, 43> SETTING_FIELDS = {{
    field<&S::output_format>("output_format"),
    field<&S::video_codec>("video_codec"),
    field<&S::resolution>("resolution"),
    field<&S::custom_width_text>("custom_width_text"),
    field<&S::custom_height_text>("custom_height_text"),
    field<&S::scale_x_text>("scale_x_text"),
    field<&S::scale_y_text>("scale_y_text"),
    field<&S::scale_locked>("scale_locked"),
    field<&S::fps>("fps"),
    field<&S::custom_fps_text>("custom_fps_text"),
    field<&S::speed>("speed"),
    field<&S::custom_speed_text>("custom_speed_text"),
    {"target_size", &assign_target_size, &target_size_accepted},
    field<&S::target_relative>("target_relative"),
    field<&S::custom_target_text>("custom_target_text"),
    field<&S::manual_bitrate_text>("manual_bitrate_text"),
    field<&S::hue>("hue"),
    field<&S::saturation>("saturation"),
    field<&S::brightness>("brightness"),
    field<&S::contrast>("contrast"),
    field<&S::gamma>("gamma"),
    field<&S::rotation>("rotation"),
    field<&S::flip_horizontal>("flip_horizontal"),
    field<&S::flip_vertical>("flip_vertical"),
    field<&S::crop>("crop"),
    field<&S::crop_aspect>("crop_aspect"),
    field<&S::trim_in>("trim_in"),
    field<&S::trim_out>("trim_out"),
    {"cuts", &assign_cuts, &cuts_accepted},
    field<&S::next_cut_id>("next_cut_id"),
    field<&S::mute_audio>("mute_audio"),
    field<&S::auto_mute_silence>("auto_mute_silence"),
    field<&S::audio_codec>("audio_codec"),
    {"audio_bitrate_kbps", &assign_audio_bitrate, &audio_bitrate_accepted},
    field<&S::audio_channels>("audio_channels"),
    field<&S::volume_mode>("volume_mode"),
    field<&S::volume_percent>("volume_percent"),
    field<&S::volume_db>("volume_db"),
    field<&S::pitch_semitones>("pitch_semitones"),
    field<&S::hardware_acceleration>("hardware_acceleration"),
    field<&S::image_loop_text>("image_loop_text"),
    field<&S::image_loop_unit>("image_loop_unit"),
    field<&S::output_name_text>("output_name_text"),
}};

// Built at compile time from the table. It has static storage, so the span returned by
// setting_names stays valid for the whole run.
constexpr auto SETTING_NAMES = [] {
    std::array<std::string_view, SETTING_FIELDS.size()> names{};
    std::ranges::transform(SETTING_FIELDS, names.begin(), &SettingField::name);
    return names;
}();

// Compares names exactly, case included. The result points into the static table, or is null for
// an unknown name.
const SettingField* find_field(std::string_view name) {
    const auto found = std::ranges::find(SETTING_FIELDS, name, &SettingField::name);
    return found == SETTING_FIELDS.end() ? nullptr : &*found;
}

}  // namespace

std::expected<SettingAssignment, std::string> split_assignment(std::string_view text) {
    // Only the first "=" splits, so "output_name_text=a=b" has the value "a=b". "fps=" passes with
    // an empty value, left for the field's reader to judge, while "=5" is refused.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        return std::unexpected(fmt::format("--set expects NAME=VALUE, got \"{}\"", text));
    }
    return SettingAssignment{std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

std::expected<void, std::string> assign_setting(CompressionSettings& settings, std::string_view name,
                                                std::string_view value) {
    const SettingField* field = find_field(name);
    if (!field) {
        return std::unexpected(
            fmt::format("unknown setting \"{}\"; the settings are: {}", name, fmt::join(SETTING_NAMES, ", ")));
    }
    // Working on a copy keeps the caller's settings whole even if an assignment function fails
    // after changing something.
    CompressionSettings changed = settings;
    if (!field->assign(changed, value)) {
        return std::unexpected(
            fmt::format("invalid value \"{}\" for {}; expected {}", value, field->name, field->accepted()));
    }
    settings = std::move(changed);
    return {};
}

// Takes the range as it is: it neither checks its bounds nor merges it with cuts it overlaps.
// assign_cuts uses it too, so listed and single cuts are numbered the same way.
void append_cut(CompressionSettings& settings, const TimeRange& range) {
    settings.cuts.push_back(CutSegment{settings.next_cut_id, range.start, range.end});
    ++settings.next_cut_id;
}

std::span<const std::string_view> setting_names() { return SETTING_NAMES; }

std::string accepted_values(std::string_view name) {
    const SettingField* field = find_field(name);
    return field ? field->accepted() : std::string();
}

}  // namespace vantrel
