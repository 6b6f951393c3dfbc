/*
 * Builds the general preferences dialog: a title strip, five tabbed pages of picture check boxes,
 * radio buttons and line edits, and Done and Cancel picture buttons. Each option control and field
 * is a view of PreferenceForm (form_). Clicks, pointer moves and typed text go into the form, and
 * showForm then copies each option's enabled, checked and picture state and each field's enabled
 * state back onto the controls. Field texts pass through ToCp1251 and FromCp1251 between the
 * widgets and the form. prepare loads the form and fills the window; done commits the form and
 * either stops at the field that failed or saves and closes, and both done and reject emit closed.
 */
#include "settings/ui/TfrmPreference.h"

#include "base/Cp1251.h"
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"
#include "widgets/PictureButton.h"
#include "widgets/PictureCheck.h"
#include "widgets/PromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>

#include <algorithm>

namespace quilmar {
namespace {

using enum PreferenceOption;
using Field = PreferenceField;

constexpr QSize kClientSize(337, 496);
constexpr QRect kTitleStrip(0, 0, 337, 21);
// The tab bar takes the top kTabHeight pixels of this rectangle and the page stack the rest,
// overlapping the tabs by one pixel.
constexpr QRect kPageControl(8, 29, 321, 433);
constexpr int kTabHeight = 22;
constexpr int kTabPadding = 16;
// Sized here: the window may exist before the theme that draws its buttons is applied.
constexpr QRect kDoneButton(8, 467, 100, 25);
constexpr QRect kCancelButton(229, 467, 100, 25);

// Inside a page: group boxes, and inside them the rows of options and fields.
constexpr int kGroupLeft = 3;
constexpr int kGroupWidth = 313;
constexpr int kFirstRow = 22;
constexpr int kOptionLeft = 5;
constexpr int kOptionWidth = 306;
constexpr int kOptionHeight = 20;
constexpr int kIndentedLeft = 24;
// Indented rows end at the same right edge as full rows: 306 - (24 - 5) = 287 wide, so both end at
// x = 311.
constexpr int kIndentedWidth = kOptionWidth - (kIndentedLeft - kOptionLeft);
constexpr int kFieldHeight = 22;
// Font rows are 22 high and start 24 apart, leaving a 2-pixel gap (rows at 22, 46, 70).
constexpr int kFieldRowStep = 24;

// A font size row: its check box, the size field and the unit.
constexpr int kFontBoxWidth = 247;
constexpr int kFontFieldLeft = 256;
constexpr int kFontFieldWidth = 32;
constexpr int kFontUnitLeft = 292;
constexpr int kFontUnitWidth = 18;

// The mark thresholds: label, dots, field, unit and clear button side by side.
constexpr int kMarkRowsTop = 106;
constexpr int kMarkRowStep = 22;
constexpr int kMarkRowHeight = 20;
// Only the pass row's label uses this width; in the numbered mark rows the label stops where the
// dots begin, 98 - 5 = 93 pixels wide.
constexpr int kMarkLabelWidth = 138;
constexpr int kMarkDotsLeft = 98;
constexpr int kMarkFieldLeft = 144;
constexpr int kMarkFieldWidth = 40;
constexpr int kMarkUnitLeft = 188;
constexpr int kMarkUnitWidth = 84;
constexpr int kClearLeft = 276;
constexpr QSize kClearSize(17, 21);

// Shared by every numbered mark row and by the pass row.
const QString kPercentUnit = QStringLiteral("% верных отв.");
const QString kServerCaption = QStringLiteral("Сервер:");
const QString kPortCaption = QStringLiteral("Порт:");

// Tabs drawn by the window: each one filled, its caption centred, the chosen one open to its
// page below. The lines take the colour of the page frame.
class TDrawnTabBar final : public QTabBar {
public:
    // lineSource_ is held by reference, so the widget giving the line colour must live as long as
    // the bar; the settings keep each tab at its own caption width with no scrolling or elision.
    TDrawnTabBar(const QWidget& lineSource, QWidget* parent)
        : QTabBar(parent), lineSource_(lineSource) {
        setDrawBase(false);
        setUsesScrollButtons(false);
        setExpanding(false);
        setElideMode(Qt::ElideNone);
    }

protected:
    // Width is the caption's advance plus 16 pixels of padding, and height is the fixed kTabHeight
    // that the page stack leaves above itself.
    QSize tabSizeHint(int index) const override {
        return {fontMetrics().horizontalAdvance(tabText(index)) + kTabPadding, kTabHeight};
    }

    // Draws every tab itself instead of using the style; unchosen tabs start 2 pixels lower and
    // end 1 pixel higher, so they look recessed.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor background = palette().color(QPalette::Window);
        const QColor line = lineSource_.palette().color(QPalette::Window);
        for (int index = 0; index < count(); ++index) {
            const bool chosen = index == currentIndex();
            // The chosen tab reaches one pixel further down, over the page frame.
            const QRect tab = tabRect(index).adjusted(0, chosen ? 0 : 2, -1, chosen ? 0 : -1);
            // Unchosen tabs are filled 10% darker (darker(110)) than the window background.
            painter.fillRect(tab, chosen ? background : background.darker(110));
            painter.setPen(line);
            // Only the top and the two sides get a line; with no bottom line, the chosen tab opens
            // into its page.
            painter.drawLine(tab.topLeft(), tab.topRight());
            painter.drawLine(tab.topLeft(), tab.bottomLeft());
            painter.drawLine(tab.topRight(), tab.bottomRight());
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(tab, Qt::AlignCenter, tabText(index));
        }
    }

private:
    const QWidget& lineSource_;
};

// Each helper creates a widget owned by its Qt parent, so nothing here needs deleting by hand.
QLabel* addLabel(QWidget* parent, const QString& objectName, const QString& text,
                 const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setGeometry(geometry);
    return label;
}

// Groups on every page share the same left edge and width; only the top and height vary.
QGroupBox* addGroup(QWidget* page, const char* objectName, const QString& title, int top,
                    int height) {
    auto* group = new QGroupBox(title, page);
    group->setObjectName(QString::fromLatin1(objectName));
    group->setGeometry(kGroupLeft, top, kGroupWidth, height);
    return group;
}

// Used for the multi-line footnotes, which wrap inside their rectangle and start at its top left.
QLabel* addNote(QWidget* parent, const char* objectName, const QString& text,
                const QRect& geometry) {
    QLabel* note = addLabel(parent, QString::fromLatin1(objectName), text, geometry);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return note;
}

QRect optionRow(int top) { return {kOptionLeft, top, kOptionWidth, kOptionHeight}; }
QRect indentedRow(int top) { return {kIndentedLeft, top, kIndentedWidth, kOptionHeight}; }

// True when the event's key is any of the listed keys.
bool isKey(const QKeyEvent& event, std::initializer_list<int> keys) {
    return std::find(keys.begin(), keys.end(), event.key()) != keys.end();
}

}  // namespace

// createControls must run before the theme callback and prepare, because showForm indexes every
// slot of options_ and fields_; the FollowThemeChanges callback calls showForm again so the
// controls match the form after a change.
TfrmPreference::TfrmPreference(TTheme& theme, ThemeFolder& folder, AppSettings& settings,
                               const RegistryFile& registry, PromptService& prompts,
                               QWidget* parent)
    : QDialog(parent),
      folder_(folder),
      settings_(settings),
      registry_(registry),
      prompts_(prompts),
      form_(settings) {
    setObjectName(QStringLiteral("frmPreference"));
    setWindowTitle(QStringLiteral("Общие настройки программы"));
    setModal(true);
    setFixedSize(kClientSize);
    createControls();
    FollowThemeChanges(folder_, *this, [this] { showForm(); });
    // Each time the theme is applied, the disabled-field colour is set again on top of what the
    // theme gave the fields.
    connect(&theme, &TTheme::applied, this, &TfrmPreference::colourLockedFields);
    theme.registerWindow(this);
    prepare();
}

// The base class deletes the controls after the form is gone; a control that reports the
// mouse leaving as it goes must not reach the form then.
TfrmPreference::~TfrmPreference() {
    for (TPictureCheck* control : options_) {
        // disconnect(this) drops every connection from the control to this dialog, including the
        // lambdas from addOption, whose context object is this.
        control->disconnect(this);
    }
}

void TfrmPreference::createControls() {
    createTitleStrip();
    auto* pageControl = new QWidget(this);
    pageControl->setObjectName(QStringLiteral("cPageControl"));
    pageControl->setGeometry(kPageControl);
    // The stack sits inside pageControl from y = 21 (kTabHeight - 1) and is 433 - 22 + 1 = 412
    // high, so its top frame line lies under the tabs' bottom pixel.
    pages_ = new QStackedWidget(pageControl);
    pages_->setObjectName(QStringLiteral("cPages"));
    // The frame is the stack's own background showing around the pages.
    SetThemeRole(pages_, ThemeRole::Line);
    // The one-pixel margins let the stack's Line-coloured background show as a frame around
    // whichever page is current.
    pages_->setContentsMargins(1, 1, 1, 1);
    pages_->setGeometry(0, kTabHeight - 1, kPageControl.width(),
                        kPageControl.height() - kTabHeight + 1);
    tabs_ = new TDrawnTabBar(*pages_, pageControl);
    tabs_->setObjectName(QStringLiteral("cTabs"));
    tabs_->setGeometry(0, 0, kPageControl.width(), kTabHeight);
    // Tab index and stack index stay paired because addPage always adds a page and its tab
    // together; page creation order below is the tab order.
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
    createGeneralPage();
    createTestingPage();
    createMarkPage();
    createReportsPage();
    createNetworkPage();
    // Above the stack, so that the chosen tab covers the frame under it.
    tabs_->raise();
    addButtons();
}

void TfrmPreference::createTitleStrip() {
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("cPanelTop"));
    strip->setGeometry(kTitleStrip);
    SetThemeRole(strip, ThemeRole::TopPanel);
    addLabel(strip, QStringLiteral("cLabelTop"),
             QStringLiteral("Параметры программы и режима тестирования"),
             QRect(8, 0, kTitleStrip.width() - 16, kTitleStrip.height()));
}

// The page fills its background with the Window role, so only the stack's one-pixel margin shows
// the frame colour.
QWidget* TfrmPreference::addPage(const QString& caption, const char* objectName) {
    auto* page = new QWidget(pages_);
    page->setObjectName(QString::fromLatin1(objectName));
    SetThemeRole(page, ThemeRole::Window);
    page->setAutoFillBackground(true);
    pages_->addWidget(page);
    tabs_->addTab(caption);
    return page;
}

// Whether the control is a radio button or a check box, and which picture set it uses, comes from
// IsPreferenceRadio.
void TfrmPreference::addOption(QWidget* parent, PreferenceOption which, const char* objectName,
                               const QString& caption, const QRect& geometry) {
    const bool radio = IsPreferenceRadio(which);
    auto* control = new TPictureCheck(
        folder_, radio ? QStringLiteral("radiobutton") : QStringLiteral("checkbox"),
        radio ? TPictureCheck::Kind::RadioButton : TPictureCheck::Kind::CheckBox, caption, parent);
    control->setObjectName(QString::fromLatin1(objectName));
    control->setGeometry(geometry);
    control->setOwnerDriven(true);
    // Each of the three signals calls the matching form handler with this option, then showForm
    // redraws the whole window, because one click can enable, disable or change other options.
    const auto forward = [this, control, which](void (TPictureCheck::*signal)(),
                                                void (PreferenceForm::*handler)(PreferenceOption)) {
        connect(control, signal, this, [this, which, handler] {
            (form_.*handler)(which);
            showForm();
        });
    };
    forward(&TPictureCheck::clicked, &PreferenceForm::click);
    forward(&TPictureCheck::pointerEntered, &PreferenceForm::pointerEntered);
    forward(&TPictureCheck::pointerLeft, &PreferenceForm::pointerLeft);
    // Slots are indexed by enum value; every PreferenceOption needs a control added here, since
    // showForm and the destructor use every slot.
    options_[static_cast<std::size_t>(which)] = control;
}

void TfrmPreference::addField(QWidget* parent, PreferenceField which, const char* objectName,
                              const QRect& geometry) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(objectName));
    field->setGeometry(geometry);
    SetThemeRole(field, ThemeRole::TextBox);
    // textEdited fires only on user edits, not on setText, so showField writing a text never feeds
    // back into the form.
    connect(field, &QLineEdit::textEdited, this,
            [this, which](const QString& text) { form_.setText(which, ToCp1251(text)); });
    fields_[static_cast<std::size_t>(which)] = field;
}

// Rows stack from y = 22 in 20-pixel steps; the third row, for example, lands at 22 + 2 * 20 = 62.
void TfrmPreference::addOptionRows(QWidget* group, std::initializer_list<OptionRow> rows) {
    int top = kFirstRow;
    for (const OptionRow& row : rows) {
        addOption(group, row.option, row.name, QString::fromUtf8(row.caption), optionRow(top));
        top += kOptionHeight;
    }
}

void TfrmPreference::createGeneralPage() {
    QWidget* page = addPage(QStringLiteral("Общее"), "cTabGeneral");

    QGroupBox* general = addGroup(page, "cGroupGeneral", QStringLiteral("Общие настройки"), 4, 170);
    // The five rows take y = 22 to 102, so the two indented radio buttons below continue the
    // column at 122 and 142 under the Prompt row.
    addOptionRows(
        general, {
                     {ClassicList, "cImageCheckClassicList", "Классический список выбора теста"},
                     {NeedName, "cImageCheckNeedName", "Обязательное указание имени тестируемого"},
                     {SaveName, "cImageCheckSaveName", "Сохранять имя тестируемого при выходе"},
                     {DisableVerification, "cImageCheckDisableVerification",
                      "Запретить режим проверки знаний"},
                     {Prompt, "cImageCheckPrompt", "Показывать подсказки в режиме проверки знаний"},
                 });
    addOption(general, PromptWrong, "cImageRadioPromptWrong",
              QStringLiteral("Показывать, когда ответ неверный"), indentedRow(122));
    addOption(general, PromptAlways, "cImageRadioPromptAlways", QStringLiteral("Показывать всегда"),
              indentedRow(142));

    QGroupBox* fonts = addGroup(page, "cGroupFonts", QStringLiteral("Настройка шрифтов"), 180, 98);
    const struct {
        PreferenceOption box;
        const char* boxName;
        const char* caption;
        PreferenceField field;
        const char* fieldName;
    } fontRows[] = {
        {StaticQuestion, "cImageCheckStaticQuestion", "Статичный размер шрифта вопроса",
         Field::FontSizeQuestion, "cEditFontSizeQuestion"},
        {StaticAnswer, "cImageCheckStaticAnswer", "Статичный размер шрифта ответов",
         Field::FontSizeAnswer, "cEditFontSizeAnswer"},
        {StaticDescription, "cImageCheckStaticDescription", "Статичный размер шрифта примечания",
         Field::FontSizeDescription, "cEditFontSizeDescription"},
    };
    int top = kFirstRow;
    // Each row adds a check box, its size field, and a unit label named after the field plus
    // "Unit".
    for (const auto& row : fontRows) {
        addOption(fonts, row.box, row.boxName, QString::fromUtf8(row.caption),
                  QRect(kOptionLeft, top, kFontBoxWidth, kFieldHeight));
        addField(fonts, row.field, row.fieldName,
                 QRect(kFontFieldLeft, top, kFontFieldWidth, kFieldHeight));
        addLabel(fonts, QString::fromLatin1(row.fieldName) + QStringLiteral("Unit"),
                 QStringLiteral("пт."), QRect(kFontUnitLeft, top, kFontUnitWidth, kFieldHeight));
        top += kFieldRowStep;
    }

    QGroupBox* updates =
        addGroup(page, "cGroupUpdates", QStringLiteral("Проверка обновлений"), 284, 96);
    addOptionRows(updates, {
                               {CheckNewVersion, "cImageCheckCheckNewVersion",
                                "Автоматически проверять наличие новой версии"},
                               {UseProxy, "cImageCheckUseProxy",
                                "Использовать прокси для проверки новой версии"},
                           });
    // The proxy row at y = 66 sits below the two option rows at 22 and 42.
    addLabel(updates, QStringLiteral("cLabelProxyServer"), kServerCaption,
             QRect(kIndentedLeft, 66, 46, kFieldHeight));
    addField(updates, Field::ProxyServer, "cEditProxyServer", QRect(72, 66, 120, kFieldHeight));
    addLabel(updates, QStringLiteral("cLabelProxyPort"), kPortCaption,
             QRect(200, 66, 32, kFieldHeight));
    addField(updates, Field::ProxyPort, "cEditProxyPort", QRect(234, 66, 60, kFieldHeight));
}

// Each group starts 6 pixels below the previous one (4 + 128 + 6 = 138, 138 + 68 + 6 = 212), the
// same spacing the general page uses (4 + 170 + 6 = 180).
void TfrmPreference::createTestingPage() {
    QWidget* page = addPage(QStringLiteral("Тестирование"), "cTabTesting");
    addOptionRows(
        addGroup(page, "cGroupTestingMode", QStringLiteral("Режм тестирования"), 4, 128),
        {
            {Result, "cImageCheckResult", "Отображать информацию о правильности ответа"},
            {Time, "cImageCheckTime", "Отображать время тестирования"},
            {True, "cImageCheckTrue", "Отображать количество верных ответов"},
            {Progress, "cImageCheckProgress", "Отображать индикатор выполнения теста"},
            {ResumeRun, "cImageCheckResumeRun", "Разрешать продолжение прерванного тестирования"},
        });
    addOptionRows(
        addGroup(page, "cGroupOrder", QStringLiteral("Порядок вопросов и ответов"), 138, 68),
        {
            {RandomQuestion, "cImageCheckRandomQuestion", "Выбирать вопросы случайным образом"},
            {RandomAnswer, "cImageCheckRandomAnswer", "Выбирать ответы случайным образом"},
        });
    addOptionRows(addGroup(page, "cGroupAttachments",
                           QStringLiteral("Отображение прикрепленных файлов"), 212, 68),
                  {
                      {NoShowText, "cImageCheckNoShowText", "Не отображать ярлык \"ТЕКСТ\""},
                      {NoShowFile, "cImageCheckNoShowFile", "Не отображать ярлык \"ФАЙЛ\""},
                  });
}

void TfrmPreference::createMarkPage() {
    QWidget* page = addPage(QStringLiteral("Оценка"), "cTabMark");
    QGroupBox* group = addGroup(page, "cGroupMark", QStringLiteral("Оценка результата"), 4, 400);
    addOption(group, Mark, "cImageCheckMark", QStringLiteral("Оценивать результат тестирования"),
              optionRow(kFirstRow));
    addOption(group, MarkRating, "cImageRadioMarkRating",
              QStringLiteral("Оценивать баллом или оценкой"), indentedRow(42));
    addOption(group, MarkPass, "cImageRadioMarkPass", QStringLiteral("Оценивать как Зачёт/Незачёт"),
              indentedRow(62));
    addOption(group, MarkHeader, "cImageCheckMarkHeader",
              QStringLiteral("Отображать заголовок как:"),
              QRect(kOptionLeft, 84, 176, kFieldHeight));
    addField(group, Field::MarkHeaderText, "cEditMarkHeaderText",
             QRect(184, 84, 116, kFieldHeight));

    // Rows are numbered downward: the first field in kMarkFields gets the largest number,
    // kMarkFields.size(), and each later row one less, 22 pixels lower.
    int mark = static_cast<int>(kMarkFields.size());
    int top = kMarkRowsTop;
    for (const PreferenceField markField : kMarkFields) {
        addMarkRow(group, markField, mark--, top);
        top += kMarkRowStep;
    }
    // After the loop, top is the row below the last mark row, where the pass threshold goes.
    addLabel(group, QStringLiteral("cLabelMarkPass"), QStringLiteral("Для зачета необходимо:"),
             QRect(kOptionLeft, top, kMarkLabelWidth, kMarkRowHeight));
    addField(group, Field::MarkPass, "cEditMarkPass",
             QRect(kMarkFieldLeft, top, kMarkFieldWidth, kMarkRowHeight));
    addLabel(group, QStringLiteral("cLabelMarkPassUnit"), kPercentUnit,
             QRect(kMarkUnitLeft, top, kMarkUnitWidth, kMarkRowHeight));
}

// The clear button is a plain QLabel; its picture, cursor and click are handled through this
// dialog's event filter instead of a button widget.
void TfrmPreference::addMarkRow(QWidget* group, PreferenceField markField, int mark, int top) {
    const QString number = QString::number(mark);
    addLabel(group, QStringLiteral("cLabelMark") + number, QStringLiteral("Оценка/Балл ") + number,
             QRect(kOptionLeft, top, kMarkDotsLeft - kOptionLeft, kMarkRowHeight));
    addLabel(group, QStringLiteral("cLabelMarkDots") + number, QStringLiteral(". . . . . ."),
             QRect(kMarkDotsLeft, top, kMarkFieldLeft - kMarkDotsLeft, kMarkRowHeight));
    const QByteArray fieldName = "cEditMark" + number.toLatin1();
    addField(group, markField, fieldName.constData(),
             QRect(kMarkFieldLeft, top, kMarkFieldWidth, kMarkRowHeight));
    addLabel(group, QStringLiteral("cLabelMarkUnit") + number, kPercentUnit,
             QRect(kMarkUnitLeft, top, kMarkUnitWidth, kMarkRowHeight));

    auto* clear = new QLabel(group);
    clear->setObjectName(QStringLiteral("cImageMarkClear") + number);
    clear->setGeometry(QRect(QPoint(kClearLeft, top), kClearSize));
    clear->installEventFilter(this);
    // The slot is the field's position in kMarkFields, so clearButtons_ follows the same order as
    // kMarkFields and can be mapped back to it in showClearButtons and eventFilter.
    const auto slot = std::find(kMarkFields.begin(), kMarkFields.end(), markField);
    clearButtons_[static_cast<std::size_t>(slot - kMarkFields.begin())] = clear;
}

void TfrmPreference::createReportsPage() {
    QWidget* page = addPage(QStringLiteral("Отчеты"), "cTabReports");
    QGroupBox* group = addGroup(page, "cGroupReports", QStringLiteral("Автоотчет"), 4, 112);
    addOptionRows(
        group, {
                   {Report, "cImageCheckReport", "Отображать подробный отчет после тестирования"},
                   {Log, "cImageCheckLog", "Автоматически сохранять отчеты по тестам"},
               });
    // Notes are word-wrapped, so the 34-pixel height allows two lines of text.
    addNote(group, "cLabelReportsNote",
            QStringLiteral("* Отчеты сохраняются в каталог 'Logs' под именем "
                           "'ГГГГ-ММ-ДД_ЧЧ-ММ-СС_имя.txt'"),
            QRect(kOptionLeft, 70, kOptionWidth, 34));
}

void TfrmPreference::createNetworkPage() {
    QWidget* page = addPage(QStringLiteral("Сеть"), "cTabNetwork");
    QGroupBox* group =
        addGroup(page, "cGroupNetwork", QStringLiteral("Настройка соединения с сервером"), 4, 158);
    addOption(group, UseNetMon, "cImageCheckUseNetMon",
              QStringLiteral("Включить удаленный мониторинг"), optionRow(kFirstRow));
    addLabel(group, QStringLiteral("cLabelNetMonServer"), kServerCaption,
             QRect(kIndentedLeft, 48, 46, kFieldHeight));
    addField(group, Field::NetMonServer, "cEditNetMonServer", QRect(72, 48, 140, kFieldHeight));
    addLabel(group, QStringLiteral("cLabelNetMonPort"), kPortCaption,
             QRect(kIndentedLeft, 76, 46, kFieldHeight));
    addField(group, Field::NetMonPort, "cEditNetMonPort", QRect(72, 76, 60, kFieldHeight));
    addNote(group, "cLabelNetworkNote",
            QStringLiteral("* Для снятия статистики по сети необходимо установить и запустить "
                           "на одном из ПК серверную часть Quilmar 2"),
            QRect(kOptionLeft, 106, kOptionWidth, 48));
}

void TfrmPreference::addButtons() {
    auto* doneButton = new TPictureButton(folder_, QStringLiteral("done_s"), this);
    doneButton->setObjectName(QStringLiteral("cImageDone"));
    doneButton->setGeometry(kDoneButton);
    // Done goes through the same commit and validation as the Return key; Cancel goes through
    // cancel, like Escape.
    connect(doneButton, &TPictureButton::clicked, this, &TfrmPreference::done);
    auto* cancelButton = new TPictureButton(folder_, QStringLiteral("cansel_s"), this);
    cancelButton->setObjectName(QStringLiteral("cImageCancel"));
    cancelButton->setGeometry(kCancelButton);
    connect(cancelButton, &TPictureButton::clicked, this, &TfrmPreference::cancel);
}

// Texts are written before showForm, because showForm sets only enabled states and never field
// texts; the first tab is chosen last.
void TfrmPreference::prepare() {
    form_.load();
    showFieldTexts();
    showForm();
    tabs_->setCurrentIndex(0);
}

// A field that cannot be edited takes the window's background, as read-only fields do, so
// that it does not look like one waiting for input.
void TfrmPreference::colourLockedFields() {
    for (QLineEdit* field : fields_) {
        // Only the Disabled Base colour changes, and it takes the field's own Window colour;
        // enabled fields keep their look.
        QPalette palette = field->palette();
        palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Window));
        field->setPalette(palette);
    }
}

// Texts are not rewritten here, so a click elsewhere does not reset the text or cursor of a field
// being typed into.
void TfrmPreference::showForm() {
    for (std::size_t which = 0; which < options_.size(); ++which) {
        const PreferenceOptionState& state = form_.option(static_cast<PreferenceOption>(which));
        TPictureCheck* control = options_[which];
        control->setEnabled(state.enabled);
        // The checked state and the picture are written only when they differ from what the
        // control already shows.
        if (control->isChecked() != state.checked) {
            control->setChecked(state.checked);
        }
        if (control->shownState() != state.picture) {
            control->showState(state.picture);
        }
    }
    for (std::size_t which = 0; which < fields_.size(); ++which) {
        fields_[which]->setEnabled(form_.field(static_cast<PreferenceField>(which)).enabled);
    }
    showClearButtons();
}

// For each clear button, the form decides both the cursor (hand when clearing is allowed) and the
// picture fetched from the theme folder.
void TfrmPreference::showClearButtons() {
    for (std::size_t slot = 0; slot < clearButtons_.size(); ++slot) {
        const PreferenceField markField = kMarkFields[slot];
        // Kept enabled for Qt, which would grey the picture: the form decides what they do.
        clearButtons_[slot]->setCursor(form_.clearButtonEnabled(markField) ? Qt::PointingHandCursor
                                                                           : Qt::ArrowCursor);
        clearButtons_[slot]->setPixmap(folder_.picture(form_.clearButtonPicture(markField)));
    }
}

void TfrmPreference::showFieldTexts() {
    for (std::size_t which = 0; which < fields_.size(); ++which) {
        showField(static_cast<PreferenceField>(which));
    }
}

// The form stores text in Cp1251, so it is converted back to a QString for the widget.
void TfrmPreference::showField(PreferenceField which) {
    fields_[static_cast<std::size_t>(which)]->setText(FromCp1251(form_.field(which).text));
}

void TfrmPreference::done() {
    // commit returns an error naming a field when a text cannot be converted; the window then
    // stays open and nothing is saved.
    if (const std::optional<PreferenceConversionError> error = form_.commit()) {
        prompts_.showMessage(PromptIcon::Error, error->message);
        stopAtField(error->field);
        return;
    }
    // Saving happens only after a successful commit, then the dialog is accepted and closed is
    // emitted.
    SaveChosenSettings(settings_, registry_, prompts_);
    accept();
    emit closed();
}

void TfrmPreference::stopAtField(PreferenceField which) {
    QLineEdit* field = fields_[static_cast<std::size_t>(which)];
    // The tab is switched before focusing, because a widget on a hidden page cannot take focus;
    // the tab change also switches the stack through currentChanged.
    for (int page = 0; page < pages_->count(); ++page) {
        if (pages_->widget(page)->isAncestorOf(field)) {
            tabs_->setCurrentIndex(page);
        }
    }
    field->setFocus();
    // Selecting the whole text lets the user overwrite the rejected value at once.
    field->selectAll();
}

// Closes the dialog first, then announces it; done emits closed the same way after accept.
void TfrmPreference::reject() {
    QDialog::reject();
    emit closed();
}

void TfrmPreference::keyPressEvent(QKeyEvent* event) {
    // Keypad Enter carries KeypadModifier, so it is accepted alongside no modifier; any other
    // modifier leaves the key to QDialog.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (isKey(*event, {Qt::Key_Return, Qt::Key_Enter})) {
            done();
            return;
        }
        if (isKey(*event, {Qt::Key_Escape})) {
            cancel();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// The clear buttons: their look and their click belong to the form.
bool TfrmPreference::eventFilter(QObject* watched, QEvent* event) {
    // Events from watched objects that are not clear buttons go straight to the base filter.
    const auto* button = std::find(clearButtons_.begin(), clearButtons_.end(), watched);
    if (button == clearButtons_.end()) {
        return QDialog::eventFilter(watched, event);
    }
    const PreferenceField markField =
        kMarkFields[static_cast<std::size_t>(button - clearButtons_.begin())];
    switch (event->type()) {
        // Hover goes into the form, then every clear button is redrawn, since the form decides
        // each button's picture.
        case QEvent::Enter:
            form_.clearButtonEntered(markField);
            showClearButtons();
            break;
        case QEvent::Leave:
            form_.clearButtonLeft(markField);
            showClearButtons();
            break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A click counts only as a left-button release inside the label, so pressing and
            // dragging off it clears nothing.
            if (mouse->button() == Qt::LeftButton &&
                (*button)->rect().contains(mouse->position().toPoint())) {
                form_.clearMark(markField);
                // Only this field's text is redrawn after the form empties the mark.
                showField(markField);
            }
            // The release is consumed whether or not it cleared anything; other event types pass
            // on to the base filter.
            return true;
        }
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quilmar
