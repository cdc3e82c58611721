/*
 * Builds the editing form for one generated block and keeps it in step with the lesson's draft.
 * Data goes round in a loop: showBlock copies a block from the model into the controls, and a
 * user's change goes through edit, which hands a changed copy back to the model. The index of the
 * block on show and the showing_ flag, which tells filling from typing, are shared by both
 * directions. fields_ ties each control to its Field, and markProblems and focusField work from
 * that list alone. Until showBlock has been given a valid index, edits are dropped.
 */
#include "block_form.h"

#include "named_box.h"
#include "text_fields.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <array>

namespace fd::editor {
namespace {

// The length is passed on explicitly, since a string_view need not end in a zero byte.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
std::string utf8(const QString& s) { return s.toUtf8().toStdString(); }

// Each range's row, «от … до …», with its label's Alt key.
struct RangeLabel {
    generate::RangeField range;
    Field field;
    const char* label;
};
// Sized by AllRanges: a range added there without a row here would leave a zeroed entry with a
// null label.
constexpr std::array<RangeLabel, generate::AllRanges.size()> RangeLabels{{
    {generate::RangeField::Denominators, Field::BlockDenominators, "Зна&менатели: от"},
    {generate::RangeField::Wholes, Field::BlockWholes, "&Целые части: от"},
    {generate::RangeField::Numbers, Field::BlockNumbers, "Ч&исла: от"},
}};

} // namespace

// Lays the controls out from top to bottom, row counting the grid's lines, and fills fields_ on
// the way. The order of fields_ matters: focusField takes the first visible match.
BlockForm::BlockForm(LessonModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("blockForm"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(4);
    auto* keys = new EditorKeys(this);
    const auto spin = [this, keys](const QString& name, generate::Range limits) {
        auto* box = new QSpinBox(this);
        // Ctrl+Z undoes the lesson's last edit, as in every field, not the box's own typing.
        box->installEventFilter(keys);
        // An event filter sees only what is sent to the object it is installed on, so the box's
        // inner line edit needs it as well.
        if (auto* line = box->findChild<QLineEdit*>())
            line->installEventFilter(keys);
        box->setAccessibleName(name);
        // The limits may move the box's value, but nothing is connected to valueChanged yet, so no
        // edit comes of it.
        box->setRange(limits.low, limits.high);
        box->setObjectName(name);
        box->setMinimumWidth(90);
        box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        return box;
    };
    int row = 0;
    kind_ = new NamedBox(QStringLiteral("вид заданий"), this);
    kind_->setObjectName(QStringLiteral("blockKind"));
    for (const generate::Kind k : generate::allKinds()) {
        QString title = qs(generate::titleOf(k));
        title[0] = title[0].toUpper();
        // The enum's value goes along as item data; the handlers and showBlock find a kind by it
        // and not by its place in the list.
        kind_->addItem(title, int(k));
    }
    grid->addWidget(buddyLabel(QStringLiteral("&Вид заданий:"), kind_), row, 0);
    grid->addWidget(kind_, row++, 1);
    count_ = spin(QStringLiteral("число заданий"), generate::CountLimits);
    grid->addWidget(buddyLabel(QStringLiteral("&Сколько заданий:"), count_), row, 0);
    grid->addWidget(count_, row++, 1, Qt::AlignLeft);
    fields_ = {{kind_, Field::BlockKind}, {count_, Field::BlockCount}};
    // Each range as «от … до …»: only those the kind draws from are shown.
    for (const auto& [range, field, text] : RangeLabels) {
        const QString name = qs(generate::nameOf(range));
        QSpinBox* low = spin(name + QStringLiteral(" от"), generate::limitsOf(range));
        QSpinBox* high = spin(name + QStringLiteral(" до"), generate::limitsOf(range));
        QLabel* l = buddyLabel(QString::fromUtf8(text), low);
        auto* to = new QLabel(QStringLiteral("до"), this);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(low);
        line->addWidget(to);
        line->addWidget(high);
        line->addStretch();
        grid->addWidget(l, row, 0);
        grid->addLayout(line, row++, 1);
        ranges_.push_back({range, field, l, to, low, high});
        // Both ends stand under one field, so a problem of the range marks both boxes, while
        // focusField reaches the low one first.
        fields_.push_back({low, field});
        fields_.push_back({high, field});
        // Everything is captured by value except the form itself, as the loop's variables are gone
        // by the time a signal arrives. Both ends are written at once: with 2 and 9 in the boxes,
        // raising the low one to 3 sends {3, 9}.
        const auto changed = [this, range = range, field = field, low, high] {
            if (!showing_)
                edit(field, [&](generate::Block& b) { generate::setRange(b, range, {low->value(), high->value()}); });
        };
        connect(low, &QSpinBox::valueChanged, this, changed);
        connect(high, &QSpinBox::valueChanged, this, changed);
    }
    pairs_ = new NamedBox(QStringLiteral("какие дроби сравнивать"), this);
    pairs_->setObjectName(QStringLiteral("blockPairs"));
    for (const generate::Pairs p : generate::allPairs())
        pairs_->addItem(qs(generate::titleOf(p)), int(p));
    pairsLabel_ = buddyLabel(QStringLiteral("Каки&е дроби:"), pairs_);
    grid->addWidget(pairsLabel_, row, 0);
    grid->addWidget(pairs_, row++, 1);
    question_ = lineField(this, QStringLiteral("свой вопрос"), keys);
    question_->setObjectName(QStringLiteral("blockQuestion"));
    grid->addWidget(buddyLabel(QStringLiteral("Сво&й вопрос:"), question_), row, 0);
    grid->addWidget(question_, row++, 1);
    auto* hint = new QLabel(QStringLiteral("Пусто — вопрос программы. {} стоит там, где встанут числа задания."), this);
    hint->setWordWrap(true);
    hint->setForegroundRole(QPalette::PlaceholderText);
    grid->addWidget(hint, row++, 1);
    seeded_ = new QCheckBox(QStringLiteral("Одни и те же задания у все&х, номер набора:"), this);
    seeded_->setAccessibleName(QStringLiteral("одни и те же задания у всех"));
    seeded_->setToolTip(QStringLiteral("Для контрольной: каждый ученик при каждом запуске получит те же "
                                       "задания; другой номер — другой набор"));
    // A seed of the file's past what the box holds is shown at its greatest.
    seed_ = spin(QStringLiteral("номер набора заданий"), {0, 999999999});
    auto* seedLine = new QHBoxLayout;
    seedLine->addWidget(seeded_);
    seedLine->addWidget(seed_);
    seedLine->addStretch();
    grid->addLayout(seedLine, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    fields_.push_back({pairs_, Field::BlockPairs});
    fields_.push_back({question_, Field::BlockQuestion});
    // The check box goes in before the number, so focusField lands on it even while the number is
    // disabled.
    fields_.push_back({seeded_, Field::BlockSeed});
    fields_.push_back({seed_, Field::BlockSeed});

    // activated comes only from the user's choice, not from setCurrentIndex, so this handler needs
    // no showing_ guard; the same holds for pairs_ below.
    connect(kind_, &QComboBox::activated, this, [this](int i) {
        const auto kind = generate::Kind(kind_->itemData(i).toInt());
        edit(Field::BlockKind, [kind](generate::Block& b) { b = generate::withKind(b, kind); });
    });
    // valueChanged comes from setValue too, so without the guard filling the form would count as
    // an edit.
    connect(count_, &QSpinBox::valueChanged, this, [this](int n) {
        if (!showing_)
            edit(Field::BlockCount, [n](generate::Block& b) { b.count = n; });
    });
    connect(pairs_, &QComboBox::activated, this, [this](int i) {
        const auto pairs = generate::Pairs(pairs_->itemData(i).toInt());
        edit(Field::BlockPairs, [pairs](generate::Block& b) { b.pairs = pairs; });
    });
    connect(question_, &QLineEdit::textEdited, this, [this](const QString& text) {
        edit(Field::BlockQuestion, [text](generate::Block& b) { b.question = utf8(text); });
    });
    // clicked is not emitted by setChecked, so showBlock does not set this off. Ticking takes the
    // number already in the box: with 25 there the seed becomes 25, and unticking removes the seed
    // altogether.
    connect(seeded_, &QCheckBox::clicked, this, [this](bool on) {
        const int n = seed_->value();
        edit(Field::BlockSeed, [on, n](generate::Block& b) {
            b.seed = on ? std::optional<std::uint64_t>(std::uint64_t(n)) : std::nullopt;
        });
    });
    // While the box is unticked the block has no seed, and a change of the number must not give it
    // one.
    connect(seed_, &QSpinBox::valueChanged, this, [this](int n) {
        if (!showing_ && seeded_->isChecked())
            edit(Field::BlockSeed, [n](generate::Block& b) { b.seed = std::uint64_t(n); });
    });
    hide();
}

// Applies the change to a copy of the block and passes the whole copy on with the field's name, so
// the draft itself changes only inside the model. An index that no longer fits the draft, or the
// initial -1, makes this do nothing.
void BlockForm::edit(Field field, const std::function<void(generate::Block&)>& change)
{
    if (block_ < 0 || block_ >= int(model_.draft().blocks.size()))
        return;
    generate::Block b = model_.draft().blocks[std::size_t(block_)].block;
    change(b);
    model_.setBlock(block_, field, std::move(b));
}

// An index outside the draft leaves the form as it was, still tied to the earlier block. The
// form's own visibility is not touched here.
void BlockForm::showBlock(int block)
{
    const LessonDraft& d = model_.draft();
    if (block < 0 || block >= int(d.blocks.size()))
        return;
    block_ = block;
    const generate::Block& b = d.blocks[std::size_t(block)].block;
    // Must be set before the first setValue. Without it, going from a block with the range 2 to 9
    // to one with 4 to 6 would set the low box first and write {4, 9} into the new block.
    showing_ = true;
    kind_->setCurrentIndex(kind_->findData(int(b.kind)));
    count_->setValue(b.count);
    for (const RangeRow& r : ranges_) {
        const generate::Range range = generate::rangeOf(b, r.range);
        r.low->setValue(range.low);
        r.high->setValue(range.high);
        // A range the kind does not use is filled all the same and then hidden with its labels, so
        // its boxes hold no values of another block.
        const bool used = generate::uses(b.kind, r.range);
        for (QWidget* w : {static_cast<QWidget*>(r.label), static_cast<QWidget*>(r.to), static_cast<QWidget*>(r.low),
                           static_cast<QWidget*>(r.high)})
            w->setVisible(used);
    }
    const bool pairs = generate::hasPairs(b.kind);
    pairsLabel_->setVisible(pairs);
    pairs_->setVisible(pairs);
    pairs_->setCurrentIndex(pairs_->findData(int(b.pairs)));
    // When the field already holds the block's text, as it does just after typing, it is left
    // untouched.
    if (question_->text() != qs(b.question))
        putText(question_, qs(b.question));
    question_->setPlaceholderText(QStringLiteral("{} на месте чисел: %1").arg(qs(generate::placeholderNames(b.kind))));
    seeded_->setChecked(bool(b.seed));
    seed_->setEnabled(bool(b.seed));
    // The limit is applied in 64 bits before the cast, as a large seed would not fit an int:
    // 5000000000 is shown as 999999999. Without a seed the box keeps its last number.
    if (b.seed)
        seed_->setValue(int(std::min<std::uint64_t>(*b.seed, std::uint64_t(seed_->maximum()))));
    showing_ = false;
}

QString BlockForm::heading() const
{
    const LessonDraft& d = model_.draft();
    const lesson::Slot at = slotOf(d, {-1, block_});
    return QStringLiteral("Блок заданий %1 из %2: %3 %4 из %5")
        .arg(block_ + 1)
        .arg(d.blocks.size())
        .arg(at.count > 1 ? QStringLiteral("задания") : QStringLiteral("задание"))
        .arg(qs(numbersOf(d, {-1, block_})))
        .arg(taskCountOf(d));
}

void BlockForm::markProblems(const std::vector<FieldProblem>& problems)
{
    // Each control is marked anew, with an empty list where nothing was found, so marks of an
    // earlier call do not linger. The test of block_ >= 0 is needed because problems outside any
    // block carry -1, which would match a form that has shown no block yet.
    for (const Marked& f : fields_) {
        QStringList found;
        for (const FieldProblem& p : problems)
            if (p.spot.block == block_ && block_ >= 0 &&
                (p.spot.field == f.field || (p.spot.field == Field::None && f.field == Field::BlockCount)))
                found << qs(p.problem.message);
        markField(f.widget, found);
    }
}

bool BlockForm::focusField(Field field)
{
    // isVisible is false for a hidden range and also while the form itself is hidden, so the form
    // has to be on show before this is called.
    for (const Marked& f : fields_)
        if (f.field == (field == Field::None ? Field::BlockCount : field) && f.widget->isVisible()) {
            f.widget->setFocus(Qt::OtherFocusReason);
            return true;
        }
    return false;
}

} // namespace fd::editor
