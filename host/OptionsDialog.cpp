// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/OptionsDialog.h"

#include "platform/dialogs/Label.h"
#include "platform/framework/SysUtils.h"
#include "platform/windows/User.h"
#include "saver/savMode.h"

#include <algorithm>
#include <optional>

namespace {

// Builds and runs the settings dialog of a display program from its description. The constructor
// measures each option's row, spreads the rows over columns and makes one input control per
// option; FormCreate then fills the controls with the chosen values, and OK reads them back and
// stores them. Options, FOptionControls and the value lists run in parallel, so an index means the
// same option in all of them. An owner window, if there is one, is disabled while the dialog is
// open.
constexpr char CaptionSuffix[] = " Settings";
constexpr char NotInstalled[] = "No installed display program is described in ";

// The design, in client pixels at 96 pixels per inch.
constexpr int Margin = 8;
constexpr int ColumnWidth = 250;
constexpr int ColumnGap = 16;
constexpr int RowGap = 8;
constexpr int LabelHeight = 13;
// A number on a track bar: its label, the bar, the low and high labels.
constexpr int TrackBarTop = 15;
// The heights of this row depend on each other: 15 + 26 = 41 is where the end labels start, and 41
// + 13 = 54 is the whole row. A change to one must be carried through to the others.
constexpr int TrackBarHeight = 26;
constexpr int EndLabelsTop = 41;
constexpr int TrackBarRowHeight = 54;
// A number in a spin box: its label left of the box.
constexpr int SpinEditWidth = 64;
constexpr int SpinEditHeight = 21;
constexpr int SpinLabelTop = 4;
constexpr int CheckBoxHeight = 17;
constexpr int ComboBoxHeight = 21;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
constexpr int ButtonGap = 6;
constexpr int ButtonsTopGap = 12;
// The tallest a column of options may be: the dialog then stays below
// 680 client pixels, which a 768-pixel-high screen holds with the window's
// frame and a panel.
constexpr int MaxColumnHeight = 620;

// A track bar's keys step by a hundredth of its range, its pages and tick
// marks by a tenth.
constexpr int LineSteps = 100;
constexpr int PageSteps = 10;

// Whether a number shows in a spin box, else on a track bar: where the
// description asks for a spin box, for whole numbers only, which are all a
// spin edit holds.
bool OnSpinEdit(const TNumberOption &option) {
    return option.Control == TNumberControl::SpinButton && option.Decimals == 0;
}

// Must tell the kinds apart as MakeOptionControl does: MakeControls places the next row by this
// height, not by the control's own.
int RowHeight(const TDisplayOption &option) {
    if (const auto *number = std::get_if<TNumberOption>(&option))
        return OnSpinEdit(*number) ? SpinEditHeight : TrackBarRowHeight;
    if (std::holds_alternative<TBooleanOption>(option))
        return CheckBoxHeight;
    return ComboBoxHeight;
}

// The column of each row, filling columns of at most limit pixels from the
// top, one after the other; a row taller than limit has a column of its own.
std::vector<int> FillColumns(const std::vector<int> &heights, int limit) {
    std::vector<int> columns;
    int column = 0;
    int used = 0;
    for (const int height : heights) {
        // Nothing is used only at the top of a column, where a row goes in whatever its height. At
        // a limit of 620, ten rows of 54 fill 10 * 54 + 9 * 8 = 612 pixels; an eleventh would need
        // 674 and opens the next column.
        if (used > 0 && used + RowGap + height > limit) {
            ++column;
            used = 0;
        }
        used += (used > 0 ? RowGap : 0) + height;
        columns.push_back(column);
    }
    return columns;
}

// Column numbers never decrease, so the last is the highest. No rows still count as one column,
// which keeps the dialog's width.
int ColumnCount(const std::vector<int> &columns) {
    return columns.empty() ? 1 : columns.back() + 1;
}

// The fewest columns that hold the rows, their heights as even as the rows
// allow: the lowest limit that needs no more columns than the highest does.
std::vector<int> ArrangeColumns(const std::vector<int> &heights) {
    const int fewest = ColumnCount(FillColumns(heights, MaxColumnHeight));
    // The search starts at the tallest row, as no lower limit could hold it. A row over
    // MaxColumnHeight raises the upper end with it.
    int low = heights.empty() ? 0 : *std::max_element(heights.begin(), heights.end());
    int high = std::max(low, MaxColumnHeight);
    // A limit of high needs no more than the fewest columns throughout, and low rises past each
    // limit that needs more. Twelve rows of 54 take two columns at 620; the search ends at 6 * 54
    // + 5 * 8 = 364, with six rows in each, where a limit of 620 would give ten and two.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (ColumnCount(FillColumns(heights, middle)) <= fewest)
            high = middle;
        else
            low = middle + 1;
    }
    return FillColumns(heights, low);
}

// Text shown as it stands where "&" would mark an accelerator.
std::string Literal(const std::string &text) {
    // "Fire & Ice" becomes "Fire && Ice".
    std::string escaped;
    for (const char c : text) {
        escaped += c;
        if (c == '&')
            escaped += '&';
    }
    return escaped;
}

std::string ChoiceText(const TChoice &choice) {
    return choice.Label.empty() ? choice.Id : choice.Label;
}

// The difference is taken in 64 bits, as it can overflow 32 when low is far below zero. The result
// is at least 1, so that a small range still has a step: 0 to 50 in 100 steps divides to 0 and
// becomes 1, while 0 to 1000 gives 10.
std::int32_t PageOf(std::int32_t low, std::int32_t high, int steps) {
    return std::max<std::int32_t>(1, static_cast<std::int32_t>((std::int64_t{high} - low) / steps));
}

// What each kind of control shows of its option's value, and showing one.
TOptionValue ShownValue(const TTrackBar &bar, const TDisplayOption &option) {
    return ValueAt(std::get<TNumberOption>(option), bar.Position());
}

TOptionValue ShownValue(const TSpinEdit &edit, const TDisplayOption &option) {
    return ValueAt(std::get<TNumberOption>(option), edit.CheckValue(edit.Value()));
}

TOptionValue ShownValue(const TCheckBox &box, const TDisplayOption &) {
    return box.Checked();
}

TOptionValue ShownValue(const TComboBox &list, const TDisplayOption &option) {
    const int index = list.ItemIndex();
    // With no entry selected the description's default stands in. The cast gives the value the
    // type that ShowValue reads back for a list.
    return index < 0 ? std::get<TChoiceOption>(option).DefaultIndex
                     : static_cast<std::size_t>(index);
}

// The value must be of the option's own kind: std::get throws std::bad_variant_access for another.
void ShowValue(TTrackBar &bar, const TDisplayOption &option, const TOptionValue &value) {
    bar.SetPosition(PositionOf(std::get<TNumberOption>(option), std::get<double>(value)));
}

void ShowValue(TSpinEdit &edit, const TDisplayOption &option, const TOptionValue &value) {
    edit.SetValue(PositionOf(std::get<TNumberOption>(option), std::get<double>(value)));
}

void ShowValue(TCheckBox &box, const TDisplayOption &, const TOptionValue &value) {
    box.SetChecked(std::get<bool>(value));
}

void ShowValue(TComboBox &list, const TDisplayOption &, const TOptionValue &value) {
    list.SetItemIndex(static_cast<int>(std::get<std::size_t>(value)));
}

} // namespace

TfrmProgramOptions::TfrmProgramOptions(const TDisplayProgramDescription &description)
    : TDialogForm("frmProgramOptions"), btnOK(*this, "btnOK"), btnCancel(*this, "btnCancel"),
      FDescription(description) {
    Caption = description.Label + CaptionSuffix;
    Visible = true;
    OnCreate = [this](TObject *sender) { FormCreate(sender); };
    OnClose = [this](TObject *sender, TCloseAction &action) { FormClose(sender, action); };
    MakeControls();

    btnOK.SetCaption("OK");
    btnOK.SetDefault(true);
    btnOK.OnClick = [this](TObject *sender) { btnOKClick(sender); };
    btnCancel.SetCaption("Cancel");
    btnCancel.SetCancel(true);
    btnCancel.OnClick = [this](TObject *sender) { btnCancelClick(sender); };
}

TfrmProgramOptions::~TfrmProgramOptions() = default;

// FControls owns the control. The reference stays good when the vector grows, as only the pointers
// move, so FOptionControls can hold plain pointers.
template <typename T> T &TfrmProgramOptions::Keep(std::unique_ptr<T> control) {
    T &kept = *control;
    FControls.push_back(std::move(control));
    return kept;
}

void TfrmProgramOptions::MakeLabel(const std::string &name, const std::string &caption, int left,
                                   int top, int width, TAlignment alignment) {
    TLabel &label = Keep(std::make_unique<TLabel>(*this, name));
    label.SetAutoSize(false);
    label.SetAlignment(alignment);
    label.SetBounds(left, top, width, LabelHeight);
    label.SetCaption(caption);
}

TSpinEdit &TfrmProgramOptions::MakeSpinEdit(const TNumberOption &option, int left, int top) {
    MakeLabel(option.Id + "Label", option.Label, left, top + SpinLabelTop,
              ColumnWidth - SpinEditWidth - Margin, TAlignment::taLeftJustify);
    TSpinEdit &edit = Keep(std::make_unique<TSpinEdit>(*this, option.Id));
    edit.SetBounds(left + ColumnWidth - SpinEditWidth, top, SpinEditWidth, SpinEditHeight);
    const std::int32_t lowest = LowestPosition(option);
    const std::int32_t highest = HighestPosition(option);
    edit.SetMinValue(lowest);
    edit.SetMaxValue(highest);
    // Room for the longer of the two ends, as a minus sign can make the low one longer: -100 to 50
    // allows 4 characters, 5 to 100 allows 3.
    edit.SetMaxLength(
        static_cast<int>(std::max(IntToStr(lowest).size(), IntToStr(highest).size())));
    return edit;
}

TTrackBar &TfrmProgramOptions::MakeTrackBar(const TNumberOption &option, int left, int top) {
    MakeLabel(option.Id + "Label", option.Label, left, top, ColumnWidth, TAlignment::taLeftJustify);
    TTrackBar &bar = Keep(std::make_unique<TTrackBar>(*this, option.Id));
    bar.SetBounds(left, top + TrackBarTop, ColumnWidth, TrackBarHeight);
    const std::int32_t lowest = LowestPosition(option);
    const std::int32_t highest = HighestPosition(option);
    bar.SetMin(lowest);
    bar.SetMax(highest);
    bar.SetLineSize(PageOf(lowest, highest, LineSteps));
    bar.SetPageSize(PageOf(lowest, highest, PageSteps));
    bar.SetFrequency(PageOf(lowest, highest, PageSteps));
    // Without words for the ends, the numbers at them.
    const std::string lowText =
        option.LowLabel.empty() ? FormatValue(option, ValueAt(option, lowest)) : option.LowLabel;
    const std::string highText =
        option.HighLabel.empty() ? FormatValue(option, ValueAt(option, highest)) : option.HighLabel;
    // The two end labels share the column's width; the second takes what the first leaves, so an
    // odd ColumnWidth loses no pixel.
    MakeLabel(option.Id + "Low", lowText, left, top + EndLabelsTop, ColumnWidth / 2,
              TAlignment::taLeftJustify);
    MakeLabel(option.Id + "High", highText, left + ColumnWidth / 2, top + EndLabelsTop,
              ColumnWidth - ColumnWidth / 2, TAlignment::taRightJustify);
    return bar;
}

TCheckBox &TfrmProgramOptions::MakeCheckBox(const TBooleanOption &option, int left, int top) {
    TCheckBox &box = Keep(std::make_unique<TCheckBox>(*this, option.Id));
    box.SetBounds(left, top, ColumnWidth, CheckBoxHeight);
    box.SetCaption(Literal(option.Label));
    return box;
}

TComboBox &TfrmProgramOptions::MakeComboBox(const TChoiceOption &option, int left, int top) {
    TComboBox &list = Keep(std::make_unique<TComboBox>(*this, option.Id));
    list.SetBounds(left, top, ColumnWidth, ComboBoxHeight);
    std::vector<std::string> items;
    // The items keep the order of Choices, as ShownValue and ShowValue use the list's index as the
    // choice's index.
    for (const TChoice &choice : option.Choices)
        items.push_back(ChoiceText(choice));
    list.SetItems(items);
    return list;
}

TfrmProgramOptions::TOptionControl
TfrmProgramOptions::MakeOptionControl(const TDisplayOption &option, int left, int top) {
    if (const auto *number = std::get_if<TNumberOption>(&option)) {
        if (OnSpinEdit(*number))
            return &MakeSpinEdit(*number, left, top);
        return &MakeTrackBar(*number, left, top);
    }
    if (const auto *boolean = std::get_if<TBooleanOption>(&option))
        return &MakeCheckBox(*boolean, left, top);
    // A new kind of option needs a branch of its own above and one in RowHeight: here std::get
    // would throw for it, and there it would pass for a combo box.
    return &MakeComboBox(std::get<TChoiceOption>(option), left, top);
}

void TfrmProgramOptions::MakeControls() {
    std::vector<int> heights;
    for (const TDisplayOption &option : FDescription.Options)
        heights.push_back(RowHeight(option));
    const std::vector<int> columns = ArrangeColumns(heights);

    int tabOrder = 0;
    int top = Margin;
    int bottom = Margin;
    for (std::size_t i = 0; i < FDescription.Options.size(); ++i) {
        if (i > 0 && columns[i] != columns[i - 1])
            top = Margin;
        const int left = Margin + columns[i] * (ColumnWidth + ColumnGap);
        const TOptionControl control = MakeOptionControl(FDescription.Options[i], left, top);
        // The tab order follows the options, down one column and then the next, with OK and Cancel
        // last; labels are given none.
        std::visit([&tabOrder](TControl *input) { input->SetTabOrder(tabOrder++); }, control);
        FOptionControls.push_back(control);
        top += heights[i];
        // Taken before the gap is added, and over all columns, so that the buttons sit below the
        // lowest row whichever column holds it.
        bottom = std::max(bottom, top);
        top += RowGap;
    }

    const int columnCount = ColumnCount(columns);
    ClientWidth = std::max(2 * Margin + columnCount * ColumnWidth + (columnCount - 1) * ColumnGap,
                           2 * Margin + 2 * ButtonWidth + ButtonGap);
    const int buttonsTop = bottom + ButtonsTopGap;
    ClientHeight = buttonsTop + ButtonHeight + Margin;
    // The buttons are placed from the right edge: in a client width of 266, that of one column,
    // Cancel starts at 183 and OK at 102.
    btnCancel.SetBounds(ClientWidth - Margin - ButtonWidth, buttonsTop, ButtonWidth, ButtonHeight);
    btnOK.SetBounds(ClientWidth - Margin - 2 * ButtonWidth - ButtonGap, buttonsTop, ButtonWidth,
                    ButtonHeight);
    btnOK.SetTabOrder(tabOrder++);
    btnCancel.SetTabOrder(tabOrder);
}

void TfrmProgramOptions::CreateParams(TDialogCreateParams &params) {
    TDialogForm::CreateParams(params);
    // Owned by a disabled window, the dialog behaves as a modal one. FormClose must undo this, or
    // the owner would take no input afterwards.
    if (OwnerWindow != 0) {
        params.WndParent = OwnerWindow;
        EnableWindow(OwnerWindow, FALSE);
    }
}

TOptionValues TfrmProgramOptions::ShownValues() const {
    TOptionValues values;
    for (std::size_t i = 0; i < FOptionControls.size(); ++i) {
        values.push_back(std::visit(
            [&](const auto *control) { return ShownValue(*control, FDescription.Options[i]); },
            FOptionControls[i]));
    }
    return values;
}

// Needs one value per option, in the description's order; the index into values is not checked.
void TfrmProgramOptions::ShowValues(const TOptionValues &values) {
    for (std::size_t i = 0; i < FOptionControls.size(); ++i) {
        std::visit([&](auto *control) { ShowValue(*control, FDescription.Options[i], values[i]); },
                   FOptionControls[i]);
    }
}

void TfrmProgramOptions::FormCreate(TObject *) {
    ShowValues(ReadChosenValues(FDescription));
}

void TfrmProgramOptions::btnOKClick(TObject *) {
    // Stored before the dialog closes. Cancel only closes, so what was stored earlier stays.
    StoreChosenValues(FDescription, ShownValues());
    Close();
}

void TfrmProgramOptions::btnCancelClick(TObject *) {
    Close();
}

void TfrmProgramOptions::FormClose(TObject *, TCloseAction &) {
    if (OwnerWindow != 0) {
        EnableWindow(OwnerWindow, TRUE);
        SetForegroundWindow(OwnerWindow);
    }
}

void RunOptionsDialog(const std::string &descriptionPath) {
    const std::optional<TInstalledDisplayProgram> program = FindDisplayProgram(descriptionPath);
    if (!program) {
        // A path that names no installed program is reported as an error, and no dialog is made.
        Application->HandleException(Exception(NotInstalled + descriptionPath));
        return;
    }
    Application->CreateForm<TfrmProgramOptions>(program->Description);
    Application->Run();
}
