/*
 * Names the toolbar pictures and offers editor_icon to turn one into an icon.
 */
#pragma once
// The system editor's toolbar pictures, drawn in one line-art style.
#include <QIcon>

namespace kyn::ui {

enum class EditorIcon {
    OpenSystem,
    Save,
    Cut,
    Copy,
    Paste,
    ClearLines,
    InsertLine,
    RemoveEmptyLines,
    RemoveSelectedLines,
    FillDown,
    FillSeries,
    CheckData,
    ReadScanner,
    SendScanner,
    Help,
    Print,
    SystemBrowser,
    QuickKeys,
    CutLine,
    CopyLine,
    PasteLines,
    DecreaseChannels,
    IncreaseChannels,
    MoveDown,
    MoveUp,
    Delete,
    Center,
    SortAscending,
    SortDescending,
    FindDuplicates,
    RemoveDuplicates,
    PreviousCar,
    NextCar,
};

// Returns an icon holding the picture at one and two times scale.
QIcon editor_icon(EditorIcon icon);

} // namespace kyn::ui
