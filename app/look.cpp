#include "look.h"

#include "console.h"
#include "dialog_focus.h"
#include "fonts.h"
#include "screen_reader.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStylePainter>
#include <QTranslator>

#include <algorithm>
#include <array>

namespace fd::app {
namespace {

// Each face as the lesson names it first, then its stand-ins in order of likeness:
// the first `alike` have its metrics, so the layout fits; the rest only have Cyrillic.
struct FaceChoice {
    QStringList families;
    qsizetype alike;
};

const std::array<FaceChoice, 3>& faceChoices()
{
    static const std::array<FaceChoice, 3> choices{{
        {{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
          QStringLiteral("DejaVu Sans")},
         3},
        {{QStringLiteral("Arial Unicode MS"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
          QStringLiteral("DejaVu Sans")},
         3},
        {{QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")}, 2},
    }};
    return choices;
}

// The first installed family of each face (empty if none), looked up once:
// asking the font system for a missing face costs a fallback search every time.
const std::array<QString, 3>& installedFaces()
{
    static const std::array<QString, 3> found = [] {
        const QStringList installed = QFontDatabase::families();
        std::array<QString, 3> first;
        for (std::size_t i = 0; i < first.size(); ++i)
            for (const QString& family : faceChoices()[i].families)
                if (installed.contains(family, Qt::CaseInsensitive)) {
                    first[i] = family;
                    break;
                }
        return first;
    }();
    return found;
}

// Fusion, with the shapes the lesson has of its own: its group boxes, and its frames,
// drawn with a one-pixel pen in their text colour: a plain box square, a styled panel rounded.
class LessonStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* p,
                            const QWidget* widget) const override
    {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box) {
            QProxyStyle::drawComplexControl(control, option, p, widget);
            return;
        }
        p->save();
        const QPalette& palette = box->palette;
        const QRect all = box->rect;
        p->fillRect(all, palette.color(QPalette::Window));
        const QFontMetrics& m = box->fontMetrics;
        const int line = m.height() / 2;
        // Straight lines with cut corners: the look of a rounded frame at a fraction of a path's cost.
        const QRect r(all.left(), all.top() + line, all.width(), all.height() - line);
        p->setPen(QColor(190, 196, 202));
        p->drawLine(r.left() + 2, r.top(), r.right() - 2, r.top());
        p->drawLine(r.left() + 2, r.bottom(), r.right() - 2, r.bottom());
        p->drawLine(r.left(), r.top() + 2, r.left(), r.bottom() - 2);
        p->drawLine(r.right(), r.top() + 2, r.right(), r.bottom() - 2);
        p->drawPoint(r.left() + 1, r.top() + 1);
        p->drawPoint(r.right() - 1, r.top() + 1);
        p->drawPoint(r.left() + 1, r.bottom() - 1);
        p->drawPoint(r.right() - 1, r.bottom() - 1);
        if (box->state & State_HasFocus) {
            // A box that takes focus shows it, for the pupil who uses the keyboard;
            // drawn before the caption, which breaks it as it breaks the frame.
            p->setPen(QPen(palette.color(QPalette::Highlight), 1, Qt::DotLine));
            p->drawRect(r.adjusted(3, 3, -4, -4));
        }
        const QRect caption(all.left() + 8, all.top(), m.horizontalAdvance(box->text) + 4, m.height());
        p->fillRect(caption, palette.color(QPalette::Window));
        p->setPen(
            palette.color(box->state & State_Enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p->drawText(caption.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, box->text);
        p->restore();
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                     const QWidget* widget) const override
    {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        const bool plain = frame && !(frame->state & (State_Sunken | State_Raised)) && frame->lineWidth == 1;
        if (element != CE_ShapedFrame || !plain ||
            (frame->frameShape != QFrame::Box && frame->frameShape != QFrame::StyledPanel)) {
            QProxyStyle::drawControl(element, option, p, widget);
            return;
        }
        p->save();
        p->setPen(frame->palette.color(QPalette::WindowText));
        const QRect r = frame->rect.adjusted(0, 0, -1, -1);
        if (frame->frameShape == QFrame::Box) {
            p->drawRect(r);
        } else {
            // Filled inside its outline, so the corners show what lies beneath; with the
            // rounding a classic rounded-rectangle shape uses: a quarter of the shorter side.
            p->setRenderHint(QPainter::Antialiasing);
            p->setBrush(frame->palette.color(QPalette::Window));
            const qreal radius = std::min(frame->rect.width(), frame->rect.height()) / 4.0;
            p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, 0.5, 0.5), radius, radius);
        }
        p->restore();
    }
};

} // namespace

QFont lessonFont(Face face, int pixelHeight)
{
    const auto index = static_cast<std::size_t>(face);
    const QString& found = installedFaces()[index];
    QFont font;
    font.setStyleHint(face == Face::Serif ? QFont::Serif : QFont::SansSerif);
    if (!found.isEmpty()) {
        font.setFamilies({found});
        // Every face listed has Cyrillic and digits: nothing to borrow from other fonts.
        font.setStyleStrategy(QFont::NoFontMerging);
    } else {
        // None installed: let the font system pick and borrow glyphs, so text still shows.
        font.setFamilies(faceChoices()[index].families);
    }
    font.setPixelSize(pixelHeight);
    return font;
}

QString missingFontsWarning()
{
    QStringList missing, used;
    for (std::size_t i = 0; i < faceChoices().size(); ++i) {
        const FaceChoice& choice = faceChoices()[i];
        const QString& found = installedFaces()[i];
        const qsizetype at = found.isEmpty() ? choice.families.size() : choice.families.indexOf(found);
        // The face a Linux machine is expected to have is the first stand-in.
        const QString& expected = choice.families[1];
        if (at < choice.alike || missing.contains(expected))
            continue;
        missing << expected;
        used << (found.isEmpty() ? QStringLiteral("по выбору системы") : found);
    }
    if (missing.isEmpty())
        return {};
    const std::string_view remedy = platform::missingFontsRemedy();
    const bool one = missing.size() == 1;
    return QStringLiteral("fraction-drill: %1 %2 (%3); урок показан %4 (%5), и его тексты могут не уместиться "
                          "на своих местах")
        .arg(one ? QStringLiteral("не установлен шрифт") : QStringLiteral("не установлены шрифты"),
             missing.join(QStringLiteral(", ")), QString::fromUtf8(remedy.data(), qsizetype(remedy.size())),
             one ? QStringLiteral("другим шрифтом") : QStringLiteral("другими шрифтами"),
             used.join(QStringLiteral(", ")));
}

void prepareApplication(QApplication& app)
{
    // One look on every desktop, so the layout measured here is the layout shown there.
    app.setStyle(new LessonStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    app.setFont(lessonFont(Face::Sans, 11));
    const QString warning = missingFontsWarning();
    if (!warning.isEmpty())
        platform::printErr((warning + QLatin1Char('\n')).toStdString());
    installScreenReaderSupport();
    giveDialogsTheKeyboard(app);
}

void paintWhite(QWidget* widget)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour::White);
    widget->setPalette(palette);
}

QLabel* lessonLabel(QWidget* parent, const QString& text, const QFont& font, QPoint at, bool decorative)
{
    auto* label = new QLabel(parent);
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

namespace {

QFrame* lineFrame(QWidget* parent, QFrame::Shape shape, QColor line, QColor fill)
{
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(shape | QFrame::Plain);
    frame->setLineWidth(1);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::WindowText, line);
    palette.setColor(QPalette::Window, fill);
    frame->setPalette(palette);
    return frame;
}

} // namespace

QFrame* outlinedBox(QWidget* parent, QColor line, QColor fill)
{
    QFrame* box = lineFrame(parent, QFrame::Box, line, fill);
    box->setAutoFillBackground(true);
    // A QFrame passes for a border, which screen readers take for a window's frame.
    describeAs(box, QAccessible::Client);
    return box;
}

void setFill(QFrame* box, QColor fill)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, fill);
    box->setPalette(palette);
}

QColor fillOf(const QFrame& box) { return box.palette().color(QPalette::Window); }

QFrame* roundedPanel(QWidget* parent, QColor line, QColor fill)
{
    return lineFrame(parent, QFrame::StyledPanel, line, fill);
}

QGroupBox* lessonBox(const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(parent);
    // Font before title, so the caption is never measured in a face nothing shows.
    box->setFont(lessonFont(Face::Sans, 16));
    box->setTitle(title);
    paintWhite(box);
    return box;
}

void paintAsLessonBox(QWidget* widget, const QString& title)
{
    QStylePainter p(widget);
    QStyleOptionGroupBox option;
    option.initFrom(widget);
    option.text = title;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    p.drawComplexControl(QStyle::CC_GroupBox, option);
}

void translateQtWords()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    auto* russian = new QTranslator(qApp);
    if (russian->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(russian);
    else
        delete russian;
}

} // namespace fd::app
