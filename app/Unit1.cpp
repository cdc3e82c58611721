/*
 * Builds the lesson window and carries messages between its Qt widgets and two cores, the drill
 * and the stopwatch. A click, shortcut key or timer tick goes to a core, which answers through the
 * private view overrides at the end, and these change labels, pictures, the mark and the timer.
 * The constructor's order matters: the controls must exist before they are described for screen
 * readers, and both before the cores start up. Screen readers are served by a factory that reads
 * properties set on the widgets, while fonts and digit glyphs are looked up once and kept.
 */
#include "Unit1.h"

#include "controls.h"
#include "embedded.h"
#include "picture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyleFactory>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cstdio>

fd::app::TForm1* Form1 = nullptr;

namespace fd::app {
namespace {

const QColor White(255, 255, 255);
const QColor Silver(192, 192, 192);
const QColor Grey(128, 128, 128);
const QColor RedText(255, 0, 0);

// Hands the decoded pixels to a QImage without copying them. Alpha is 0 or 255
// only, so the pixels are premultiplied once the transparent ones are cleared.
QImage toQImage(assets::Picture&& picture)
{
    // The vector moves to the heap because the QImage only borrows its memory. The cleanup
    // function below deletes it when the last QImage sharing these pixels goes.
    auto* pixels = new std::vector<std::uint32_t>(std::move(picture.pixels));
    // Premultiplied colour may not exceed alpha, so a transparent pixel such as 0x00FF0000 has to
    // become 0.
    for (std::uint32_t& p : *pixels)
        if ((p >> 24) == 0)
            p = 0;
    // Rows are packed with no padding, so a row takes width * 4 bytes.
    return QImage(reinterpret_cast<uchar*>(pixels->data()), picture.width, picture.height, picture.width * 4,
                  QImage::Format_ARGB32_Premultiplied,
                  [](void* owned) { delete static_cast<std::vector<std::uint32_t>*>(owned); }, pixels);
}

// A built-in picture that does not decode is reported once and shown as a
// placeholder; the lesson goes on without it.
QImage decoded(assets::DecodeResult&& result, const char* what)
{
    // Failure gives a null QImage, which callers can test with isNull().
    if (!result.ok()) {
        std::fprintf(stderr, "fraction-drill: built-in picture %s is unusable: %s\n", what, result.error.c_str());
        return {};
    }
    return toQImage(std::move(result.picture));
}

// Widgets marked so are decoration: no name, and hidden from screen readers.
constexpr char DecorativeProperty[] = "fdDecorative";
// The stopwatch panel, which speaks the time only when asked.
constexpr char TimeDisplayProperty[] = "fdTimeDisplay";

// Sets a property that lessonAccessibleFactory reads when it makes the widget's interface. Qt
// keeps that interface, so a mark set after the first query has no effect.
void markDecorative(QWidget* widget) { widget->setProperty(DecorativeProperty, true); }

// Makes a label sized to its text at a fixed place, as no layout manages these controls. The size
// is taken last, once text and font are both set.
QLabel* makeLabel(QWidget* parent, const QString& text, const QFont& font, QPoint at, bool decorative = false)
{
    auto* label = new QLabel(parent);
    // Before any text: setting a label's text fixes its screen-reader view.
    if (decorative)
        markDecorative(label);
    label->setText(text);
    label->setTextFormat(Qt::PlainText); // keeps the heading's two spaces as they are
    label->setFont(font);
    label->setContentsMargins(0, 0, 0, 0);
    label->move(at);
    label->adjustSize();
    return label;
}

QGroupBox* makeGroupBox(QWidget* parent, const QString& title, QRect geometry)
{
    // Font before title, so the caption is never measured in a face nothing shows.
    auto* box = new GroupBox(QString(), parent);
    box->setFont(lessonFont(Face::Sans, 16));
    box->setTitle(title);
    box->setGeometry(geometry);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    // The box fills its own background with the Window colour, so this makes it white like the
    // form.
    palette.setColor(QPalette::Window, White);
    box->setPalette(palette);
    return box;
}

QPushButton* makeButton(QWidget* parent, const QString& caption, QRect geometry, const QFont& font)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setFont(font);
    // A focused button then ignores Return, which createShortcuts gives to the next and repeat
    // buttons.
    button->setAutoDefault(false);
    return button;
}

QToolButton* makeSpeedButton(QWidget* parent, const QString& caption, QRect geometry)
{
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setGeometry(geometry);
    button->setFont(lessonFont(Face::Sans, 16));
    // Using the stopwatch must not take the keyboard focus away from the answer buttons.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

PictureBox* makeDigitCell(QWidget* parent, const char* name, QPoint at, const QImage& zero)
{
    auto* cell = new PictureBox(parent);
    cell->setAttribute(Qt::WA_OpaquePaintEvent); // glyphs cover their cell: nothing beneath to repaint
    cell->setObjectName(QString::fromLatin1(name));
    cell->setPlaceholder(QStringLiteral("?"), QSize(26, 40));
    cell->move(at);
    cell->setPicture(zero);
    // With no zero glyph the cell gets the placeholder's size explicitly, so it still takes its
    // place in the row.
    if (zero.isNull())
        cell->resize(26, 40);
    return cell;
}

// Passes the length along, since a string_view need not end in a null character.
QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The interface for widgets marked as decoration: every text is empty and the state says
// invisible, though the widget is still painted.
class DecorativeAccessible : public QAccessibleWidget {
public:
    explicit DecorativeAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Graphic) {}
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

// Builds its name afresh at each query from the form's stopwatch, so no accessible name has to be
// updated on every tick. In a window that is not a TForm1, the name falls back to the base class.
class TimeDisplayAccessible : public QAccessibleWidget {
public:
    explicit TimeDisplayAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            if (auto* form = dynamic_cast<const TForm1*>(widget()->window()))
                return form->spokenTime();
        if (t == QAccessible::Description)
            return QStringLiteral("время секундомера");
        return QAccessibleWidget::text(t);
    }
};

// Chooses the interface by the first test that matches. Decoration is tested first because the
// digit cells and Image1 are PictureBoxes too and would otherwise be exposed as graphics. Null
// leaves the object to Qt's other factories.
QAccessibleInterface* lessonAccessibleFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (widget->property(DecorativeProperty).toBool())
        return new DecorativeAccessible(widget);
    if (dynamic_cast<TForm1*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Window); // a plain widget would pass for a filler
    if (widget->property(TimeDisplayProperty).toBool())
        return new TimeDisplayAccessible(widget);
    if (dynamic_cast<PictureBox*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    return nullptr;
}

// Both prepareApplication and the window's constructor call this, so a window made without the
// former still gets the factory. The static initializer runs once, and later calls do nothing.
void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(lessonAccessibleFactory);
        return true;
    }();
    static_cast<void>(installed);
}

const QString VerdictDescription = QStringLiteral("проверка ответа");

// Gives the spoken name of a counter. An empty result means the label is no counter, which
// setLabelText relies on.
QString counterName(drill::Label which)
{
    switch (which) {
    case drill::Label::Lbl_nz: return QStringLiteral("задания");
    case drill::Label::Lbl_np: return QStringLiteral("выполнено");
    case drill::Label::Lbl_nn: return QStringLiteral("ошибки");
    default: return {};
    }
}

} // namespace

// Needs an existing QApplication, as the font lookup asks Qt's font database. The application
// takes ownership of the style.
void prepareApplication(QApplication& app)
{
    // One look on every desktop, so the layout measured here is the layout shown there.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(style);
    app.setFont(lessonFont(Face::Sans, 11));
    installAccessibleFactory();
}

// Gives the first installed family of the face's list, or the whole list when none is installed.
// The lookup happens on the first call and is kept, so fonts added later go unnoticed.
QFont lessonFont(Face face, int pixelHeight)
{
    static const QStringList sans{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                                  QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")};
    static const QStringList unicode{QStringLiteral("Arial Unicode MS"), QStringLiteral("Liberation Sans"),
                                     QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")};
    static const QStringList serif{QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                                   QStringLiteral("DejaVu Serif")};
    // The first face of each list that is installed, looked up once: asking the
    // font system for a missing face costs a fallback search every time.
    static const auto firstInstalled = [](const QStringList& wanted) {
        const QStringList installed = QFontDatabase::families();
        for (const QString& family : wanted)
            if (installed.contains(family, Qt::CaseInsensitive))
                return family;
        return QString();
    };
    // The order here and in wanted must follow the Face enumerators, because the face's value is
    // the index: Face::Unicode is 1 and picks the unicode list.
    static const QString found[] = {firstInstalled(sans), firstInstalled(unicode), firstInstalled(serif)};
    const QStringList* wanted[] = {&sans, &unicode, &serif};
    const auto index = static_cast<std::size_t>(face);

    QFont font;
    font.setStyleHint(face == Face::Serif ? QFont::Serif : QFont::SansSerif);
    if (!found[index].isEmpty()) {
        font.setFamilies({found[index]});
        // Every face listed has Cyrillic and digits: nothing to borrow from other fonts.
        font.setStyleStrategy(QFont::NoFontMerging);
    } else {
        // None installed: let the font system pick and borrow glyphs, so text still shows.
        font.setFamilies(*wanted[index]);
    }
    // A size in pixels, not points, keeps text in step with the fixed pixel geometry whatever the
    // screen's DPI.
    font.setPixelSize(pixelHeight);
    return font;
}

std::chrono::nanoseconds SteadyClock::now() const
{
    // The epoch is arbitrary, so only the difference between two readings means anything.
    return std::chrono::steady_clock::now().time_since_epoch();
}

// Uses the caller's clock, which stays the caller's, or makes its own. ownClock_ is declared
// before stopwatch_, so it is built first and destroyed after the stopwatch that refers to it. The
// window hints leave a caption and a close button but no minimise or maximise.
TForm1::TForm1(const stopwatch::Clock* clock, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      ownClock_(clock ? nullptr : std::make_unique<SteadyClock>()),
      drill_(*this),
      stopwatch_(*this, clock ? *clock : *ownClock_)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("ОБЫКНОВЕННЫЕ ДРОБИ"));
    setFixedSize(1004, 542);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, White);
    setPalette(palette);

    installAccessibleFactory();
    createControls();
    describeForScreenReaders();
    FormCreate();
    centreOnScreen();
}

TForm1::~TForm1()
{
    // Clears the global pointer only if it refers to this window, so destroying a second form
    // leaves it intact.
    if (Form1 == this)
        Form1 = nullptr;
}

// Creates every control at fixed pixel positions. Creation order is also stacking order: a later
// sibling is painted over an earlier one, which is why the frame Shp_z comes before the picture
// Img_zad.
void TForm1::createControls()
{
    const QFont unicode24 = lessonFont(Face::Unicode, 24);
    const QFont unicode32 = lessonFont(Face::Unicode, 32);
    const QFont sans16 = lessonFont(Face::Sans, 16);

    L_tema = makeLabel(this, QStringLiteral("Правильные и неправильные дроби"), unicode24, {18, 10});
    L_tema->setObjectName(QStringLiteral("L_tema"));

    Image1 = new PictureBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPlaceholder(QString(), QSize(67, 78));
    Image1->move(912, 256);
    Image1->setPicture(decoded(assets::decodeGif(assets::mascotBytes()), "Image1"));

    Lbl_zad = makeLabel(this, QStringLiteral("Задание 1"), unicode24, {624, 10});
    Lbl_zad->setObjectName(QStringLiteral("Lbl_zad"));

    Shp_z = new Shape(this, Shape::Kind::Rectangle, Silver, White);
    Shp_z->setObjectName(QStringLiteral("Shp_z"));
    // The frame spans x from 16 to 756. A picture 730 wide starting at 21 ends at 751, which
    // leaves 5 pixels on either side.
    Shp_z->setGeometry(16, 40, 740, 337);

    Img_zad = new PictureBox(this);
    Img_zad->setAttribute(Qt::WA_OpaquePaintEvent);
    Img_zad->setObjectName(QStringLiteral("Img_zad"));
    Img_zad->setPlaceholder(QStringLiteral("Рисунок задания не удалось показать."), QSize(730, 181));
    Img_zad->setGeometry(21, 45, 105, 105);

    // Makes one counter box and stores its number label in the member passed by reference. The
    // boxes are 73 high and stand 72 apart (30, 102, 174), so neighbouring borders share a pixel
    // row.
    auto counter = [&](const char* boxName, const QString& title, int top, const char* labelName, QLabel*& label) {
        QGroupBox* box = makeGroupBox(this, title, {760, top, 231, 73});
        box->setObjectName(QString::fromLatin1(boxName));
        label = makeLabel(box, QStringLiteral("0"), unicode32, {104, 24});
        label->setObjectName(QString::fromLatin1(labelName));
        return box;
    };
    GroupBox2 = counter("GroupBox2", QStringLiteral("задания"), 30, "Lbl_nz", Lbl_nz);
    GroupBox3 = counter("GroupBox3", QStringLiteral("ошибки"), 174, "Lbl_nn", Lbl_nn);
    GroupBox4 = counter("GroupBox4", QStringLiteral("выполнено"), 102, "Lbl_np", Lbl_np);

    GB1 = makeGroupBox(this, QStringLiteral("выбор ответа"), {16, 398, 740, 129});
    GB1->setObjectName(QStringLiteral("GB1"));
    L_ver = makeLabel(GB1, QString(), unicode24, {288, 58});
    L_ver->setObjectName(QStringLiteral("L_ver"));
    {
        QPalette p = L_ver->palette();
        p.setColor(QPalette::WindowText, RedText);
        L_ver->setPalette(p);
    }
    // Makes one answer button. Its Tag is the answer number that answer() passes to the drill and
    // that the spoken name is built from.
    auto answerButton = [&](const char* name, int tag, int left) {
        QPushButton* b = makeButton(GB1, QString::number(tag), {left, 20, 28, 28}, unicode24);
        b->setObjectName(QString::fromLatin1(name));
        b->setProperty("Tag", tag);
        connect(b, &QPushButton::clicked, this, [this, b] { answer(b); });
        return b;
    };
    k2 = answerButton("k2", 2, 332);
    k3 = answerButton("k3", 3, 370);
    k4 = answerButton("k4", 4, 408);
    Btn_zd = makeButton(GB1, QStringLiteral("далее"), {606, 20, 118, 26}, sans16);
    Btn_zd->setObjectName(QStringLiteral("Btn_zd"));
    connect(Btn_zd, &QPushButton::clicked, this, &TForm1::Btn_zdClick);
    ind = new Panel(GB1);
    ind->setObjectName(QStringLiteral("ind"));
    // The bar covers y 13 to 17, just above the buttons at 20. Only its x changes later, through
    // setIndicatorLeft.
    ind->setGeometry(294, 13, 27, 5);
    k1 = answerButton("k1", 1, 292);
    Btn_2 = makeButton(GB1, QStringLiteral("повторить"), {606, 55, 118, 25}, sans16);
    Btn_2->setObjectName(QStringLiteral("Btn_2"));
    // Starts disabled, so Return goes to the next button until the drill changes this through
    // setButtonEnabled.
    Btn_2->setEnabled(false);
    connect(Btn_2, &QPushButton::clicked, this, &TForm1::Btn_2Click);
    Button2 = makeButton(GB1, QStringLiteral("закрыть"), {606, 95, 118, 25}, sans16);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);

    // k1 is created after k2, k3 and k4, so the default order by creation would put it behind
    // them. The chain is set from its head, one link at a time.
    setTabOrder(k1, k2);
    setTabOrder(k2, k3);
    setTabOrder(k3, k4);
    setTabOrder(k4, Btn_zd);
    setTabOrder(Btn_zd, Btn_2);

    createStopwatchControls();
    // Must follow the creation of all the buttons, because the shortcuts take their pointers here.
    createShortcuts();
    k1->setFocus();
}

// Keys do what a click does, through the very same click.
void TForm1::createShortcuts()
{
    // click() does nothing on a disabled button, so a key cannot give an answer that the mouse
    // could not.
    const std::pair<Qt::Key, QPushButton*> answers[] = {
        {Qt::Key_1, k1}, {Qt::Key_2, k2}, {Qt::Key_3, k3}, {Qt::Key_4, k4}};
    // Keypad keys find these too: Qt retries a keypad key without its keypad modifier.
    for (auto [key, button] : answers)
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, button, &QPushButton::click);
    // Return is on the main keyboard and Enter on the keypad. The button is chosen when the key is
    // pressed: next if enabled, otherwise repeat, otherwise nothing happens.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, [this] {
            if (Btn_zd->isEnabled())
                Btn_zd->click();
            else if (Btn_2->isEnabled())
                Btn_2->click();
        });
}

// Sets the names and marks that stay fixed, and starting names for the counters and the verdict,
// which setLabelText later replaces. The digit cells are hidden because Shape2 speaks the whole
// time as one phrase; the dots were marked when made.
void TForm1::describeForScreenReaders()
{
    for (QPushButton* b : {k1, k2, k3, k4})
        b->setAccessibleName(QStringLiteral("ответ %1").arg(b->property("Tag").toInt()));
    for (drill::Label counter : {drill::Label::Lbl_nz, drill::Label::Lbl_np, drill::Label::Lbl_nn})
        label(counter)->setAccessibleName(counterName(counter) + QStringLiteral(": 0"));
    L_ver->setAccessibleDescription(VerdictDescription);
    L_ver->setAccessibleName(VerdictDescription);
    ind->setAccessibleName(QStringLiteral("отметка ответа"));
    Shape2->setProperty(TimeDisplayProperty, true);
    markDecorative(Image1);
    for (QWidget* w : {Img_he, Img_md, Img_me, Img_sd, Img_se, Img_s_01})
        markDecorative(w);
}

// Tells screen readers to read the widget's name again. The name is fetched in response, so call
// this only after the state behind it has changed.
void TForm1::announce(QWidget* widget)
{
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TForm1::announceTime() { announce(Shape2); }

// An empty verdict keeps a neutral name: without one, screen readers would take
// the group box's caption for it.
void TForm1::nameVerdict(const QString& text)
{
    // Setting a different name makes Qt send the change event itself. An unchanged name sends
    // none, so a repeated verdict is announced by hand.
    const QString name = text.isEmpty() ? VerdictDescription : text;
    if (L_ver->accessibleName() != name)
        L_ver->setAccessibleName(name);
    else if (!text.isEmpty())
        announce(L_ver); // a second "неверно" is news too
}

// Returns a reference into the cache, valid as long as the form. Out-of-range digits are clamped:
// -1 gives glyph 0 and 12 gives glyph 9. The caches hold ten entries, so kDigitGlyphCount must not
// exceed 10.
const QImage& TForm1::glyph(int d) const
{
    // Decoded when first shown: a stopwatch nobody starts needs only the 0.
    const auto i = static_cast<std::size_t>(std::clamp(d, 0, assets::kDigitGlyphCount - 1));
    if (!glyphDecoded_[i]) {
        // Set before decoding, so a picture that fails is not decoded and reported again on each
        // tick.
        glyphDecoded_[i] = true;
        const std::string name = "Img_" + std::to_string(i);
        Img_[i] = decoded(assets::decodeGif(assets::digitGlyphBytes(static_cast<int>(i))), name.c_str());
    }
    return Img_[i];
}

// Minutes and seconds are joined from separate digits, so they keep a leading zero: tens 0 and
// ones 7 read as 07.
QString TForm1::spokenTime() const
{
    const stopwatch::Stopwatch& s = stopwatch_;
    return QStringLiteral("%1 ч %2%3 мин %4%5,%6 с")
        .arg(s.Hours)
        .arg(s.MinTens)
        .arg(s.MinOnes)
        .arg(s.SecTens)
        .arg(s.SecOnes)
        .arg(s.Tenths);
}

// Builds the stopwatch box. Shape2 comes first so that captions, dots and digits are painted over
// it. With cells 26 wide the digits of a pair touch: 55 + 26 = 81 for minutes and 120 + 26 = 146
// for seconds.
void TForm1::createStopwatchControls()
{
    const QFont sans16 = lessonFont(Face::Sans, 16);
    const QFont serif61 = lessonFont(Face::Serif, 61);

    GroupBox1 = makeGroupBox(this, QStringLiteral("секундомер"), {760, 398, 231, 129});
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));

    Shape2 = new Shape(GroupBox1, Shape::Kind::RoundRect, Grey, palette().color(QPalette::Button));
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(8, 22, 215, 70);

    auto caption = [&](const char* name, const QString& text, int left) {
        QLabel* l = makeLabel(GroupBox1, text, sans16, {left, 20});
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    // A decorative dot. The fixed size and top-left alignment replace the size makeLabel measured,
    // so the label's box does not vary with the font.
    auto dot = [&](const char* name, QPoint at) {
        QLabel* l = makeLabel(GroupBox1, QStringLiteral("."), serif61, at, true);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->resize(15, 69);
        return l;
    };
    // One decoded zero serves all six cells, since QImage copies share their pixels.
    const QImage& zero = glyph(0);
    Label1 = caption("Label1", QStringLiteral("час"), 16);
    Label8 = caption("Label8", QStringLiteral("мин"), 68);
    Label9 = caption("Label9", QStringLiteral("сек"), 134);
    Img_he = makeDigitCell(GroupBox1, "Img_he", {16, 42}, zero);
    Label2 = dot("Label2", {40, 34});
    Img_s_01 = makeDigitCell(GroupBox1, "Img_s_01", {185, 42}, zero);
    Label3 = dot("Label3", {170, 26});
    Img_sd = makeDigitCell(GroupBox1, "Img_sd", {120, 42}, zero);
    Img_se = makeDigitCell(GroupBox1, "Img_se", {146, 42}, zero);
    Label7 = dot("Label7", {105, 26});
    Img_md = makeDigitCell(GroupBox1, "Img_md", {55, 42}, zero);
    Img_me = makeDigitCell(GroupBox1, "Img_me", {81, 42}, zero);

    SpeedButton1 = makeSpeedButton(GroupBox1, QStringLiteral("старт"), {8, 94, 65, 25});
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    SpeedButton2 = makeSpeedButton(GroupBox1, QStringLiteral("пауза"), {83, 94, 65, 25});
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    Button3 = makeSpeedButton(GroupBox1, QStringLiteral("сброс"), {158, 94, 65, 25});
    Button3->setObjectName(QStringLiteral("Button3"));
    connect(Button3, &QToolButton::clicked, this, &TForm1::Button3Click);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A tenth of a second, the smallest digit shown. The timer is not started here;
    // setTimerEnabled does that.
    Timer1->setInterval(100);
    // The default coarse timer may be off by 5 percent of the interval, which would show as uneven
    // tenths.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    // Connects the two cores, which do not know each other: the drill's repeat resets the
    // stopwatch. Capturing this is sound because drill_ is a member and dies with the form.
    drill_.onRepeat = [this] {
        stopwatch_.reset();
        announceTime();
    };
}

// Puts both cores in their starting state. They act on the controls through the view overrides, so
// createControls must have run.
void TForm1::FormCreate()
{
    drill_.startUpCounters();
    // Qt widgets always paint through the window's backing store: the display is double-buffered already.
    drill_.startUpTask();
    stopwatch_.zero();
}

void TForm1::centreOnScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Before the native window exists the frame is unknown and counts as zero. showEvent and
    // event() centre again later for that reason.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize outer = size().grownBy(frame);
    // An outer size of 1004 by 542 in an area of 1920 by 1040 at the origin gives x = 458 and y =
    // 249. In an area 800 wide, x becomes -204, so the right edge lies exactly at 800.
    int x = area.x() + (area.width() - outer.width()) / 2;
    int y = area.y() + (area.height() - outer.height()) / 2;
    // Too wide: keep the right end with the close box on screen. Too high: keep the caption bar.
    if (outer.width() > area.width())
        x = area.x() + area.width() - outer.width();
    y = std::max(y, area.y());
    move(x, y);
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first showing centres the window; hiding and showing it again keeps the place the
    // user gave it.
    if (!placed_) {
        placed_ = true;
        centreOnScreen();
    }
}

bool TForm1::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The window manager's frame is known only once the window is mapped: centre again with it.
    if (placed_ && event->type() == QEvent::Move && windowHandle()) {
        const QMargins frame = windowHandle()->frameMargins();
        if (frame != frameSeen_) {
            // Stored before centring, because the move can bring another Move event here, and the
            // equal margins then end the cycle. Dragging the window leaves the margins unchanged,
            // so it is not pulled back.
            frameSeen_ = frame;
            centreOnScreen();
        }
    }
    return handled;
}

// Hands the drill the answer number and the button's x, for example 3 and 370 for k3. The mark has
// the same parent, GB1, so that x can serve directly as its left edge.
void TForm1::answer(QPushButton* button)
{
    drill_.kClick({button->property("Tag").toInt(), button->x()});
}

// The buttons' own clicks reach answer() through the lambdas in createControls; these handlers
// offer the same path by name.
void TForm1::k1Click() { answer(k1); }
void TForm1::k2Click() { answer(k2); }
void TForm1::k3Click() { answer(k3); }
void TForm1::k4Click() { answer(k4); }
void TForm1::Btn_zdClick() { drill_.Btn_zdClick(); }
void TForm1::Btn_2Click() { drill_.Btn_2Click(); }
void TForm1::Button2Click() { close(); }
void TForm1::SpeedButton1Click()
{
    stopwatch_.SpeedButton1Click();
    // Comes after the stopwatch has acted, so the phrase a screen reader fetches is the new one.
    announceTime();
}

void TForm1::SpeedButton2Click()
{
    stopwatch_.SpeedButton2Click();
    announceTime();
}

void TForm1::Button3Click()
{
    stopwatch_.Button3Click();
    announceTime();
}
// Ticks are not announced: a screen reader would be interrupted up to ten times a second.
void TForm1::Timer1Timer() { stopwatch_.Timer1Timer(); }

QLabel* TForm1::label(drill::Label which) const
{
    switch (which) {
    case drill::Label::L_ver: return L_ver;
    case drill::Label::Lbl_zad: return Lbl_zad;
    case drill::Label::Lbl_nz: return Lbl_nz;
    case drill::Label::Lbl_np: return Lbl_np;
    case drill::Label::Lbl_nn: return Lbl_nn;
    }
    // Reached only by a value outside the cases above; callers use the result without a null
    // check.
    return L_ver;
}

// Sets the text and refits the label, whose left edge stays put. The spoken name follows: a
// counter showing 5 becomes "ошибки: 5", and the verdict goes through nameVerdict, which also
// announces repeats.
void TForm1::setLabelText(drill::Label which, std::string_view utf8)
{
    QLabel* l = label(which);
    const QString text = fromUtf8(utf8);
    l->setText(text);
    l->adjustSize();
    if (const QString counter = counterName(which); !counter.isEmpty())
        l->setAccessibleName(counter + QStringLiteral(": ") + text);
    else if (which == drill::Label::L_ver)
        nameVerdict(text);
}

// Changes one role in a copy of the label's palette, so its other colours stay as they were.
void TForm1::setLabelColor(drill::Label which, drill::Rgb colour)
{
    QLabel* l = label(which);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(colour.r, colour.g, colour.b));
    l->setPalette(p);
}

void TForm1::setIndicatorVisible(bool visible) { ind->setVisible(visible); }
// Asks for visibility relative to the box, which reflects the mark's own setting. isVisible()
// would be false whenever the window itself is not shown, as during construction.
bool TForm1::indicatorVisible() const { return ind->isVisibleTo(GB1); }
void TForm1::setIndicatorLeft(int left) { ind->move(left, ind->y()); }
void TForm1::setIndicatorColor(drill::Rgb c) { ind->setColor(QColor(c.r, c.g, c.b)); }

drill::Rgb TForm1::indicatorColor() const
{
    const QColor c = ind->color();
    // QColor gives each channel as an int from 0 to 255, so nothing is lost in the narrowing.
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

// Any value other than Btn_zd addresses the repeat button.
void TForm1::setButtonEnabled(drill::Button button, bool enabled)
{
    (button == drill::Button::Btn_zd ? Btn_zd : Btn_2)->setEnabled(enabled);
}

void TForm1::showTaskPicture(const drill::Task& task)
{
    // Decoded when shown, so only the task on show costs memory.
    Img_zad->setPicture(decoded(assets::decodeJpeg(task.picture), std::string(task.holder).c_str()));
    // Name and description come from the task, not from the picture, so the question can be read
    // aloud even when decoding failed.
    Img_zad->setAccessibleName(fromUtf8(drill::spokenQuestion(task)));
    Img_zad->setAccessibleDescription(fromUtf8(drill::spokenOptions(task)));
}

// The height of the control as it stands now, so ask after showTaskPicture has put the new picture
// in.
int TForm1::taskPictureHeight() const { return Img_zad->height(); }

void TForm1::setFrameHeight(int height) { Shp_z->resize(Shp_z->width(), height); }

PictureBox* TForm1::cell(stopwatch::Cell which) const
{
    switch (which) {
    case stopwatch::Cell::Img_s_01: return Img_s_01;
    case stopwatch::Cell::Img_se: return Img_se;
    case stopwatch::Cell::Img_sd: return Img_sd;
    case stopwatch::Cell::Img_me: return Img_me;
    case stopwatch::Cell::Img_md: return Img_md;
    case stopwatch::Cell::Img_he: return Img_he;
    }
    return Img_s_01;
}

// The digit may be any int, as glyph() clamps it to the glyphs there are.
void TForm1::ShowDigit(stopwatch::Cell which, int d)
{
    cell(which)->setPicture(glyph(d));
}

// Starting a running QTimer would begin its interval anew and delay the next tick, so a repeated
// enable is ignored.
void TForm1::setTimerEnabled(bool enabled)
{
    if (enabled && !Timer1->isActive())
        Timer1->start();
    else if (!enabled)
        Timer1->stop();
}

} // namespace fd::app
