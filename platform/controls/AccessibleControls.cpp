/*
 * Gives Qt's accessibility layer descriptions of forms, labels and edits.
 * installAccessibleControls() registers describeControl() as a factory, which Qt calls with a
 * class name and an object and which answers with a new interface or nullptr. The label and edit
 * interfaces store no control state of their own; they read it from the widget when asked, so a
 * later change to the control shows in the next answer.
 */
#include "AccessibleControls.h"

#include "TEdit.h"
#include "TLabel.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

namespace {

class AccessibleLabel : public QAccessibleWidget {
public:
    explicit AccessibleLabel(TLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    // Looked up each time: an interface may be made while the form data is still being
    // read, before the click handler is bound.
    bool isLink() const { return static_cast<bool>(label()->OnClick); }

    QAccessible::Role role() const override
    {
        return isLink() ? QAccessible::Link : QAccessible::StaticText;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = isLink();
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        // A name found by the base class wins; the label's own text is the fallback for an empty
        // one.
        if (text.isEmpty() && kind == QAccessible::Name)
            text = label()->text();
        return text;
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto relations = QAccessibleWidget::relations(match);
        // `match` is a set of flags, so the buddy is added only if the caller's filter includes
        // Labelled.
        if ((match & QAccessible::Labelled) && label()->buddy())
            relations.append(
                {QAccessible::queryAccessibleInterface(label()->buddy()), QAccessible::Labelled});
        return relations;
    }

    QStringList actionNames() const override
    {
        return isLink() ? QStringList{pressAction()} : QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (!isLink() || action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // The reader waits for the action's answer; the handler may show an error box,
        // so it runs from the event loop once the answer has gone.
        TLabel *link = label();
        // The label is the context object, so Qt drops the queued call if the label is destroyed
        // before it runs.
        QMetaObject::invokeMethod(
            link, [link] { link->Click(); }, Qt::QueuedConnection);
    }

private:
    // The cast holds because the constructor accepts nothing but a TLabel.
    TLabel *label() const { return static_cast<TLabel *>(widget()); }
};

// The fields of our forms are read-only displays, so this offers the text to read and to
// select, not to edit.
class AccessibleEdit : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleEdit(TEdit *edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The result is a void pointer, so the cast must first select the QAccessibleTextInterface
        // base; the address of the whole object need not be the same.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = edit()->isReadOnly();
        state.editable = !state.readOnly;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? edit()->text() : QAccessibleWidget::text(kind);
    }

    // `end` is exclusive: three characters selected from position 2 give 2 and 5. Without a
    // selection, or for an index other than 0, both are 0.
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (index == 0 && edit()->hasSelectedText()) {
            *start = edit()->selectionStart();
            *end = *start + edit()->selectionLength();
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    // A line edit holds a single selection, so adding one replaces the one before.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            edit()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        // QLineEdit takes a start and a length: 2 to 5 becomes three characters from 2.
        if (index == 0)
            edit()->setSelection(start, end - start);
    }

    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    QString text(int start, int end) const override
    {
        return edit()->text().mid(start, end - start);
    }
    int characterCount() const override { return int(edit()->text().size()); }

    // The field is as wide as its text, so characters sit from its left edge unscrolled.
    QRect characterRect(int offset) const override
    {
        const QString text = edit()->text();
        // The position after the last character is a valid cursor position but has no character,
        // so it gets an empty rectangle.
        if (offset < 0 || offset >= text.size())
            return {};
        const QFontMetrics metrics(edit()->font());
        const QRect contents = edit()->contentsRect();
        // The left edge is the width of the text before `offset`: for offset 3, the first three
        // characters measured as one string, plus the margin.
        const int left =
            contents.left() + textMargin + metrics.horizontalAdvance(text.left(offset));
        const QRect local(left, contents.top(), metrics.horizontalAdvance(text.at(offset)),
                          contents.height());
        // Only the corner is mapped to screen coordinates; the size carries over unchanged.
        return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }

    // A line edit scrolls to keep its cursor visible, so moving the cursor to `start` brings the
    // substring into view.
    void scrollToSubstring(int start, int) override { edit()->setCursorPosition(start); }
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        // The whole text is reported as one run without attributes, whatever offset was asked for.
        return {};
    }

private:
    // The gap a line edit leaves between its frame and its text.
    static constexpr int textMargin = 2;

    TEdit *edit() const { return static_cast<TEdit *>(widget()); }
};

// Qt tries the object's own class name first and then those of its base classes, so a class
// derived from TForm also arrives here as "TForm". With nullptr Qt goes on looking elsewhere.
QAccessibleInterface *describeControl(const QString &className, QObject *object)
{
    if (className == QLatin1String("TForm"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    if (className == QLatin1String("TLabel"))
        return new AccessibleLabel(static_cast<TLabel *>(object));
    if (className == QLatin1String("TEdit"))
        return new AccessibleEdit(static_cast<TEdit *>(object));
    return nullptr;
}

} // namespace

void installAccessibleControls()
{
    QAccessible::installFactory(describeControl);
}
