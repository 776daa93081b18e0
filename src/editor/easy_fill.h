#pragma once
// "Easy Fill": a range of lines of one group filled with a frequency series, a tag (or a
// numbered series of tags), a tone (or the tone list from a tone on), and fixed texts for
// L/Out, Tone L/Out, ATT and Mode. Each field is applied only when its box is ticked.
#include "core/group_grid.h"
#include "core/system_kind.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace kyn {

/// The steps offered, in kHz; "Auto" counts as the smallest step.
inline constexpr std::array<std::string_view, 13> easy_fill_steps { "Auto", "5.0", "6.25", "7.50", "8.33",
    "10.0", "12.5", "15.0", "20.0", "25.0", "30.0", "50.0", "100.0" };
/// The modes offered.
inline constexpr std::array<std::string_view, 4> easy_fill_modes { "Auto", "FM", "AM", "NFM" };

/// What the window holds: the texts of its fields and the box in front of each.
struct EasyFillForm {
    std::string from = "1";
    std::string to = "200";
    bool use_frequency = false;
    std::string start = "0400.0000";
    std::string step = "10.0";
    bool use_stop = false;
    std::string stop;
    bool use_tag = false;
    std::string tag;
    bool tag_series = false;
    bool use_lockout = false;
    std::string lockout = "Off";
    bool use_tone_lockout = false;
    std::string tone_lockout = "Off";
    bool use_attenuator = false;
    std::string attenuator = "Off";
    bool use_tone = false;
    std::string tone = "Search";
    bool tone_increase = false;
    bool use_mode = false;
    std::string mode = "Auto";
};

/// The lines a form fills, from..to (to < from when nothing is filled).
struct LineSpan {
    int from = 1;
    int to = 0;
    bool operator==(const LineSpan&) const = default;
};

/// From and To as the window presets them: the selected lines, or 1 and the last slot
/// when one line is selected.
LineSpan easy_fill_preset(int first_selected, int last_selected, int slots);

/// The step in hundredths of kHz (10 Hz), with 8.33 kept exact as thirds: the value
/// returned is three times the step in 10 Hz units. "Auto" and anything below 5 give 5,
/// anything above 10000 gives 10000.
long long easy_fill_step_thirds(std::string_view step);

/// The lines the form fills: From and To cleaned (empty From 1, empty To 200, swapped
/// when reversed, within 1..200); with "Stop at:" the span ends at the line that reaches
/// the stop frequency.
LineSpan easy_fill_span(const EasyFillForm& form);

/// Applies the form to the group (conventional and race layouts); the group grows to the
/// last line of the span.
void easy_fill(GroupGrid& grid, SystemKind kind, const EasyFillForm& form);

} // namespace kyn
