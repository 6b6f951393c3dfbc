/*
 * Maps each output file name of a theme to a recipe that draws that picture on demand, built from
 * constant tables with one table per kind of picture. The constructor runs one add-method per
 * table; each expands its rows into file names by hover state, marker state, frame piece or mark
 * number, and stores a lambda that calls the matching drawing routine. Recipes capture this and
 * read theme_ by reference when they run, so both the catalogue and the ThemeDesign it was built
 * from must outlive every draw call. A name added twice keeps its first recipe and is recorded in
 * duplicates_.
 */
#include "PictureCatalogue.h"

#include "Families.h"
#include "Preview.h"
#include "Scenery.h"

namespace quilmar::themegen {
namespace {

// Single gives one file, stem.png; Hover gives stem0.png and stem1.png through addWithStates.
enum class States { Single, Hover };

// Sizes follow the controls that show the pictures; a family keeps one size.
constexpr QSize kMenuButton(321, 33);
constexpr QSize kMenuLowButton(321, 25);
constexpr QSize kLibraryButton(157, 25);
constexpr QSize kPasswordButton(105, 25);
constexpr QSize kDialogButton(100, 25);
constexpr QSize kWideDialogButton(150, 25);
constexpr QSize kReportButton(97, 25);
constexpr QSize kTestingButton(177, 33);
constexpr QSize kTextFrameButton(57, 33);
constexpr QSize kToolIcon(24, 24);
constexpr QSize kClearButton(17, 21);
constexpr QSize kCommonMoveButton(49, 49);
constexpr QSize kRowMoveButton(41, 41);
constexpr QSize kTallMoveButton(41, 82);
constexpr QSize kAnswerPicture(89, 82);
constexpr QSize kDialogMarker(16, 16);
constexpr QSize kMark(113, 89);
constexpr QSize kResultSign(84, 84);
constexpr QSize kKindTile(120, 80);

constexpr qreal kAnswerMarkerSide = 40;
constexpr qreal kDialogMarkerSide = 15;
constexpr int kEntryCorner = 18;
constexpr int kRowCorner = 10;
constexpr int kHighestMark = 12;
constexpr int kMarkerStates = 4;

// Rows take Behind::Alpha and a hover state unless they say otherwise.
struct CaptionButtonRow {
    const char* stem;
    const char* caption;
    QSize size;
    Tone tone;
    Behind behind = Behind::Alpha;
    States states = States::Hover;
};

// Rows that share a size also share one caption size through EvenCaptionPixels, so a long caption
// added at some size shrinks the text of every button of that size.
constexpr CaptionButtonRow kCaptionButtons[] = {
    // Start window.
    {"start", "Начать тестирование", kMenuButton, Tone::Primary},
    {"options", "Настройки", kMenuLowButton, Tone::Quiet},
    {"help", "Справка", kMenuLowButton, Tone::Quiet},
    {"about", "О программе", kMenuLowButton, Tone::Quiet},
    {"exit", "Выход", kMenuButton, Tone::Quiet},
    {"testnew", "Добавить тест", kLibraryButton, Tone::Quiet},
    {"testdel", "Удалить тест", kLibraryButton, Tone::Quiet},
    // Options window.
    {"preferences", "Общие настройки", kMenuButton, Tone::Quiet},
    {"changepass", "Сменить пароль", kMenuButton, Tone::Quiet},
    {"changeskin", "Выбор темы", kMenuButton, Tone::Quiet},
    {"testedit", "Простой редактор тестов", kMenuButton, Tone::Quiet},
    {"testedittext", "Текстовый редактор тестов", kMenuButton, Tone::Quiet},
    {"testsort", "Сортировщик вопросов", kMenuButton, Tone::Quiet},
    {"close", "Закрыть", kMenuButton, Tone::Quiet},
    // Password prompts and the other dialogs.
    {"done", "Готово", kPasswordButton, Tone::Primary},
    {"cancel", "Отмена", kPasswordButton, Tone::Quiet},
    {"done_s", "Готово", kDialogButton, Tone::Primary},
    {"cansel_s", "Отмена", kDialogButton, Tone::Quiet},
    // Testing window: keyed out by the program.
    {"answer", "Ответить", kTestingButton, Tone::Primary, Behind::SeeThrough},
    {"again", "Начать заново", kTestingButton, Tone::Quiet, Behind::SeeThrough},
    {"break", "Прервать", kTestingButton, Tone::Quiet, Behind::SeeThrough},
    // Result and report windows.
    {"again_s", "Ещё раз", kDialogButton, Tone::Primary},
    {"exit_s", "Выход", kDialogButton, Tone::Quiet},
    {"reportsave_s", "Сохранить", kReportButton, Tone::Quiet},
    {"reportprint_s", "Печать", kReportButton, Tone::Quiet},
    {"reportcopy_s", "Копировать", kReportButton, Tone::Quiet},
    // Editors and the question sorter.
    {"editnew_s", "Новый", kDialogButton, Tone::Quiet},
    {"editopen_s", "Открыть", kDialogButton, Tone::Quiet},
    {"editsave_s", "Сохранить", kDialogButton, Tone::Primary},
    {"editcansel_s", "Закрыть", kDialogButton, Tone::Quiet},
    {"editnewtest_s", "Новый", kDialogButton, Tone::Quiet},
    {"editopentest_s", "Открыть", kDialogButton, Tone::Quiet},
    {"editsavetest_s", "Сохранить", kDialogButton, Tone::Primary},
    {"editsettingstest_s", "Параметры теста", kWideDialogButton, Tone::Quiet},
    {"editsettingsquest_s", "Параметры вопроса", kWideDialogButton, Tone::Quiet},
    {"editadd_s", "Добавить", kDialogButton, Tone::Primary},
    {"editrem_s", "Удалить", kDialogButton, Tone::Quiet},
    {"editclear_s", "Новый вопрос", kDialogButton, Tone::Quiet},
    {"editaccept_s", "Принять", kDialogButton, Tone::Primary},
    // The sorter's remove button stands in one row with the arrows beside it.
    {"sortingrem_s", "Удалить", QSize(73, 25), Tone::Quiet},
    {"editsettings_s", "Параметры", kDialogButton, Tone::Quiet},
    // Text-mode editor tool bar: the markup tag each button inserts.
    {"btnname", "[ ]", kToolIcon, Tone::Primary, Behind::Alpha, States::Single},
    {"btnq", "Q", kToolIcon, Tone::Primary, Behind::Alpha, States::Single},
    {"btna", "A", kToolIcon, Tone::Primary, Behind::Alpha, States::Single},
    {"btnp", "P", kToolIcon, Tone::Primary, Behind::Alpha, States::Single},
    {"btnn", "N", kToolIcon, Tone::Primary, Behind::Alpha, States::Single},
    {"btns", "S", kToolIcon, Tone::Primary, Behind::Alpha, States::Single},
};

// Every field is given here, and the ButtonLook built from a row gets four fields, so its
// caption-size field keeps its default.
struct GlyphButtonRow {
    const char* stem;
    Glyph glyph;
    QSize size;
    Tone tone;
    Outline outline;
    Behind behind;
    States states;
};

constexpr GlyphButtonRow kGlyphButtons[] = {
    {"prompt", Glyph::Question, kTextFrameButton, Tone::Quiet, Outline::Rounded, Behind::SeeThrough,
     States::Hover},
    {"canceltext", Glyph::Cross, kTextFrameButton, Tone::Quiet, Outline::Rounded,
     Behind::SeeThrough, States::Hover},
    {"cross", Glyph::Cross, kClearButton, Tone::Quiet, Outline::Bare, Behind::Alpha, States::Hover},
    {"crossgray", Glyph::Cross, kClearButton, Tone::Muted, Outline::Bare, Behind::Alpha,
     States::Hover},
    {"crosstip", Glyph::Cross, kClearButton, Tone::Quiet, Outline::Bare, Behind::Alpha,
     States::Hover},
    {"browse_m", Glyph::Ellipsis, QSize(25, 17), Tone::Quiet, Outline::Rounded, Behind::Alpha,
     States::Hover},
    {"browsetext_m", Glyph::Ellipsis, QSize(25, 21), Tone::Quiet, Outline::Rounded, Behind::Alpha,
     States::Hover},
    {"cancelheader_s", Glyph::Cross, QSize(21, 21), Tone::Quiet, Outline::Rounded, Behind::Alpha,
     States::Hover},
    {"cancelwhite", Glyph::Cross, QSize(25, 25), Tone::Quiet, Outline::Rounded, Behind::Alpha,
     States::Hover},
    {"editup_s", Glyph::ArrowUp, QSize(25, 25), Tone::Quiet, Outline::Rounded, Behind::Alpha,
     States::Hover},
    {"editdown_s", Glyph::ArrowDown, QSize(25, 25), Tone::Quiet, Outline::Rounded, Behind::Alpha,
     States::Hover},
    {"sortingahead_s", Glyph::ArrowRight, QSize(41, 25), Tone::Quiet, Outline::Rounded,
     Behind::Alpha, States::Hover},
    {"sortingaback_s", Glyph::ArrowLeft, QSize(41, 25), Tone::Quiet, Outline::Rounded,
     Behind::Alpha, States::Hover},
    // Move and equal-sign pictures of the ordering and matching frames: keyed out.
    {"up", Glyph::ArrowUp, kCommonMoveButton, Tone::Primary, Outline::Round, Behind::SeeThrough,
     States::Single},
    {"down", Glyph::ArrowDown, kCommonMoveButton, Tone::Primary, Outline::Round, Behind::SeeThrough,
     States::Single},
    {"up_s", Glyph::ArrowUp, kRowMoveButton, Tone::Primary, Outline::Round, Behind::SeeThrough,
     States::Hover},
    {"down_s", Glyph::ArrowDown, kRowMoveButton, Tone::Primary, Outline::Round, Behind::SeeThrough,
     States::Hover},
    {"upsingle_s", Glyph::ArrowUp, kTallMoveButton, Tone::Primary, Outline::Rounded,
     Behind::SeeThrough, States::Hover},
    {"downsingle_s", Glyph::ArrowDown, kTallMoveButton, Tone::Primary, Outline::Rounded,
     Behind::SeeThrough, States::Hover},
    {"equal", Glyph::Equals, QSize(63, 82), Tone::Primary, Outline::Bare, Behind::SeeThrough,
     States::Single},
    // Attached-text frame.
    {"fsizeplus", Glyph::FontBigger, QSize(32, 32), Tone::Quiet, Outline::Rounded, Behind::Alpha,
     States::Single},
    {"fsizeminus", Glyph::FontSmaller, QSize(32, 32), Tone::Quiet, Outline::Rounded, Behind::Alpha,
     States::Single},
    // Text-mode editor tool bar.
    {"btnundo", Glyph::Undo, kToolIcon, Tone::Primary, Outline::Rounded, Behind::Alpha,
     States::Single},
    {"btnredo", Glyph::Redo, kToolIcon, Tone::Primary, Outline::Rounded, Behind::Alpha,
     States::Single},
    {"btncut", Glyph::Scissors, kToolIcon, Tone::Primary, Outline::Rounded, Behind::Alpha,
     States::Single},
    {"btncopy", Glyph::Copy, kToolIcon, Tone::Primary, Outline::Rounded, Behind::Alpha,
     States::Single},
    {"btnpaste", Glyph::Paste, kToolIcon, Tone::Primary, Outline::Rounded, Behind::Alpha,
     States::Single},
    {"btnsettings", Glyph::Gear, kToolIcon, Tone::Primary, Outline::Rounded, Behind::Alpha,
     States::Single},
    {"btnhelp", Glyph::Question, kToolIcon, Tone::Primary, Outline::Rounded, Behind::Alpha,
     States::Single},
};

struct MarkerRow {
    const char* stem;
    MarkerLook look;
};

// Each marker row becomes kMarkerStates files, stem0.png to stem3.png, one per state passed to
// DrawMarker.
constexpr MarkerRow kMarkers[] = {
    {"checkbox", {kDialogMarker, kDialogMarkerSide, MarkerShape::Box, Behind::Alpha}},
    {"radiobutton", {kDialogMarker, kDialogMarkerSide, MarkerShape::Circle, Behind::Alpha}},
    {"check", {kAnswerPicture, kAnswerMarkerSide, MarkerShape::Box, Behind::SeeThrough}},
    {"radio", {kAnswerPicture, kAnswerMarkerSide, MarkerShape::Circle, Behind::SeeThrough}},
};

struct FrameRow {
    const char* stem;
    FrameLook look;
};

constexpr FrameRow kFrames[] = {
    {"edit", {kEntryCorner, FrameStyle::Entry}},
    {"label", {kRowCorner, FrameStyle::Row}},
};

// fill points to a ThemeDesign colour member and is resolved against theme_ only when the recipe
// runs, so the constexpr table names a colour without holding a theme.
struct VerdictMarkRow {
    const char* name;
    const char* caption;
    QColor ThemeDesign::*fill;
};

constexpr VerdictMarkRow kVerdictMarks[] = {
    {"markpass.png", "Зачёт", &ThemeDesign::right},
    {"markfail.png", "Незачёт", &ThemeDesign::wrong},
};

struct ResultSignRow {
    const char* name;
    Glyph glyph;
    QColor ThemeDesign::*colour;
    SignFill fill;
};

// Only the neutral ellipsis is hollow; the tick and cross signs are solid in the right and wrong
// colours.
constexpr ResultSignRow kResultSigns[] = {
    {"result0.png", Glyph::Ellipsis, &ThemeDesign::neutral, SignFill::Hollow},
    {"result1.png", Glyph::Tick, &ThemeDesign::right, SignFill::Solid},
    {"result2.png", Glyph::Cross, &ThemeDesign::wrong, SignFill::Solid},
};

struct LinkTabRow {
    const char* name;
    const char* caption;
    QSize size;
};

constexpr LinkTabRow kLinkTabs[] = {
    {"linktext.png", "ТЕКСТ", QSize(39, 96)},
    {"linkfile.png", "ФАЙЛ", QSize(39, 96)},
    {"linkimage.png", "ИЗОБРАЖЕНИЕ", QSize(39, 144)},
};

struct KindTileRow {
    const char* stem;
    const char* caption;
    KindSketch sketch;
};

// The order caption carries a soft hyphen, U+00AD, marking where text layout may break the long
// word.
constexpr KindTileRow kKindTiles[] = {
    {"newsingle", "Единичный выбор", KindSketch::Single},
    {"newmultiple", "Множественный выбор", KindSketch::Multiple},
    {"newinput", "Ручной ввод", KindSketch::Input},
    {"newrange", "Диапазон", KindSketch::Range},
    {"newbelong", "Интервал", KindSketch::Belong},
    {"neworder", "Последова\u00ADтельность", KindSketch::Order},
    {"newmatch", "Сопоставление", KindSketch::Match},
    {"newfact", "Истинность", KindSketch::Fact},
};

using SingleRoutine = QImage (*)(const ThemeDesign&, const QSize&);

struct SingleRow {
    const char* name;
    QSize size;
    SingleRoutine draw;
};

// Each row is drawn once by a routine that takes only the theme and a size; header.png and
// resultheader.png share DrawHeader at different sizes.
constexpr SingleRow kSingles[] = {
    {"header.png", QSize(128, 84), DrawHeader},
    {"resultheader.png", QSize(337, 41), DrawHeader},
    {"bgr_multiply.png", QSize(64, 64), DrawTiledBackdrop},
    {"bgr_stretch.png", QSize(857, 474), DrawStretchedBackdrop},
    {"wrong.png", QSize(84, 42), DrawWrongStrip},
    {"tooltip.png", QSize(473, 204), DrawToolTip},
    {"descrname.png", QSize(64, 64), DrawTestIcon},
    {"descrclick.png", QSize(32, 32), DrawMouseIcon},
    {"descrkey.png", QSize(48, 32), DrawKeyIcon},
    {"logo.png", QSize(337, 126), DrawLogo},
    {"weblogo.png", QSize(220, 84), DrawWebLogo},
    {"version.png", QSize(120, 24), DrawVersionBadge},
    {"info.png", QSize(24, 24), DrawInfoSign},
};

// Size of the scaled-down testing window that DrawPreview produces.
constexpr QSize kPreview(321, 235);

// The tables hold UTF-8 literals, many of them Cyrillic, so names and captions are decoded as
// UTF-8.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Per button size, the caption size that every caption of that size fits.
std::map<std::pair<int, int>, qreal> EvenCaptionPixels() {
    std::map<std::pair<int, int>, qreal> pixels;
    for (const CaptionButtonRow& row : kCaptionButtons) {
        const std::pair<int, int> size{row.size.width(), row.size.height()};
        const qreal fitting = FittingCaptionPixels(row.size, Text(row.caption));
        // emplace inserts the first row's fitting size for a new button size, or returns the
        // existing entry, and min keeps the smaller; on a fresh insert min compares the value with
        // itself. Example: the three kMenuLowButton rows share 321×25, so that key ends at the
        // smallest of their three fitting sizes, while sortingrem_s alone at 73×25 keeps its own.
        const auto [place, added] = pixels.emplace(size, fitting);
        place->second = std::min(place->second, fitting);
    }
    return pixels;
}

}  // namespace

// The order of these calls decides which recipe keeps a name that two tables claim: the earlier
// one. Recipes are only stored here; no drawing happens until draw is called.
PictureCatalogue::PictureCatalogue(const ThemeDesign& theme) : theme_(theme) {
    addCaptionButtons();
    addGlyphButtons();
    addMarkers();
    addFrames();
    addMarks();
    addResultSigns();
    addLinkTabs();
    addKindTiles();
    addSingles();
}

// Names come out in the map's key order, sorted by QString comparison, not in table order.
QStringList PictureCatalogue::fileNames() const {
    QStringList names;
    for (const auto& [name, recipe] : recipes_) {
        names.append(name);
    }
    return names;
}

bool PictureCatalogue::contains(const QString& fileName) const {
    return recipes_.contains(fileName);
}

QImage PictureCatalogue::draw(const QString& fileName) const {
    const auto found = recipes_.find(fileName);
    // Unknown names give a default-constructed, null QImage. Each call runs the recipe again;
    // nothing is cached.
    return found == recipes_.end() ? QImage() : found->second();
}

void PictureCatalogue::add(const QString& fileName, Recipe recipe) {
    // emplace leaves an existing entry untouched, so on a repeated name the first recipe stays and
    // the new one is dropped once the name is recorded.
    if (!recipes_.emplace(fileName, std::move(recipe)).second) {
        duplicates_.append(fileName);
    }
}

void PictureCatalogue::addWithStates(const QString& stem, bool hasHoverState,
                                     const std::function<QImage(bool)>& draw) {
    if (!hasHoverState) {
        // Each lambda holds its own copy of draw because the reference parameter may bind to a
        // temporary std::function built from the caller's lambda, which dies when this call
        // returns.
        add(stem + QStringLiteral(".png"), [draw] { return draw(false); });
        return;
    }
    // Example: stem start with a hover state gives start0.png drawing draw(false) and start1.png
    // drawing draw(true); btnq without one gives btnq.png.
    for (const bool hover : {false, true}) {
        add(stem + QString::number(hover ? 1 : 0) + QStringLiteral(".png"),
            [draw, hover] { return draw(hover); });
    }
}

void PictureCatalogue::addCaptionButtons() {
    const std::map<std::pair<int, int>, qreal> evenPixels = EvenCaptionPixels();
    for (const CaptionButtonRow& row : kCaptionButtons) {
        const ButtonLook look{row.size, row.tone, Outline::Rounded, row.behind,
                              evenPixels.at({row.size.width(), row.size.height()})};
        const ButtonContent caption = Text(row.caption);
        // look and caption are captured by value, so the recipe keeps them after the loop moves
        // on; only theme_ is reached through this.
        addWithStates(
            Text(row.stem), row.states == States::Hover,
            [this, look, caption](bool hover) { return DrawButton(theme_, look, caption, hover); });
    }
}

void PictureCatalogue::addGlyphButtons() {
    for (const GlyphButtonRow& row : kGlyphButtons) {
        const ButtonLook look{row.size, row.tone, row.outline, row.behind};
        const ButtonContent glyph = row.glyph;
        addWithStates(Text(row.stem), row.states == States::Hover, [this, look, glyph](bool hover) {
            return DrawButton(theme_, look, glyph, hover);
        });
    }
}

void PictureCatalogue::addMarkers() {
    for (const MarkerRow& row : kMarkers) {
        // With kMarkerStates at 4 each marker row gives four files; Preview's sample answers use
        // radio0, radio1 and radio2.
        for (int state = 0; state < kMarkerStates; ++state) {
            add(Text(row.stem) + QString::number(state) + QStringLiteral(".png"),
                [this, look = row.look, state] { return DrawMarker(theme_, look, state); });
        }
    }
}

void PictureCatalogue::addFrames() {
    for (const FrameRow& row : kFrames) {
        for (const bool hover : {false, true}) {
            for (int piece = 1; piece <= kFramePieceCount; ++piece) {
                // Name pattern is stem, piece number, the letter n, then 0 or 1 for the hover
                // state: piece 3 of the edit frame under the mouse is edit3n1.png. Pieces count
                // from 1 up to kFramePieceCount inclusive.
                add(QStringLiteral("%1%2n%3.png").arg(Text(row.stem)).arg(piece).arg(hover ? 1 : 0),
                    [this, look = row.look, piece, hover] {
                        return DrawFramePiece(theme_, look, piece, hover);
                    });
            }
        }
    }
}

void PictureCatalogue::addMarks() {
    // kHighestMark is included, so this gives thirteen files, mark0.png to mark12.png, all in the
    // primary button colours.
    for (int mark = 0; mark <= kHighestMark; ++mark) {
        add(QStringLiteral("mark%1.png").arg(mark), [this, mark] {
            return DrawBadge(kMark, QString::number(mark), theme_.primary.fill,
                             theme_.primary.text);
        });
    }
    for (const VerdictMarkRow& row : kVerdictMarks) {
        add(Text(row.name), [this, row] {
            // The badge colour is picked through the row's member pointer, and the caption uses
            // onColour.
            return DrawBadge(kMark, Text(row.caption), theme_.*row.fill, theme_.onColour);
        });
    }
}

void PictureCatalogue::addResultSigns() {
    for (const ResultSignRow& row : kResultSigns) {
        add(Text(row.name), [this, row] {
            return DrawResultSign(theme_, kResultSign, row.glyph, theme_.*row.colour, row.fill);
        });
    }
}

void PictureCatalogue::addLinkTabs() {
    for (const LinkTabRow& row : kLinkTabs) {
        add(Text(row.name),
            [this, row] { return DrawLinkTab(theme_, row.size, Text(row.caption)); });
    }
}

void PictureCatalogue::addKindTiles() {
    for (const KindTileRow& row : kKindTiles) {
        // Kind tiles always have a hover state, so each of the eight rows gives stem0.png and
        // stem1.png.
        addWithStates(Text(row.stem), true, [this, row](bool hover) {
            return DrawKindTile(theme_, kKindTile, Text(row.caption), row.sketch, hover);
        });
    }
}

void PictureCatalogue::addSingles() {
    for (const SingleRow& row : kSingles) {
        // row is captured by value, with its size and function pointer.
        add(Text(row.name), [this, row] { return row.draw(theme_, row.size); });
    }
    // The preview fetches its parts through draw, so it shows the pictures the catalogue writes
    // for this theme and redraws each one on every call. Every name it asks for must stay in the
    // catalogue or it gets a null image, and it must never ask for preview.png, or draw would
    // recurse without end.
    add(QStringLiteral("preview.png"), [this] {
        return DrawPreview(theme_, kPreview, [this](const QString& name) { return draw(name); });
    });
}

}  // namespace quilmar::themegen
