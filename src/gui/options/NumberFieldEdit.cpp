/*
 * Ties line edits to store functions: when an edit is finished, the function decides what is kept,
 * the box shows the text it returns, and any message is told. bind marks each field with a
 * property, so commitAll finds among a page's line edits only the bound ones that still hold
 * unfinished changes.
 */
#include "options/NumberFieldEdit.h"

#include "prompts/Prompts.h"

#include <QLineEdit>

namespace taviro::NumberFieldEdit {

namespace {

const char* const BoundProperty = "taviroNumberField";

} // namespace

void bind(QLineEdit* field, Prompts& prompts, std::function<NumberField::Result(const QString&)> store)
{
    field->setProperty(BoundProperty, true);
    QObject::connect(field, &QLineEdit::editingFinished, field, [field, &prompts, store = std::move(store)] {
        // Return and the loss of the focus both finish an edit; only a changed field is stored.
        if (!field->isModified()) {
            return;
        }
        field->setModified(false);
        const NumberField::Result result = store(field->text());
        show(field, result.shown);
        if (!result.message.isEmpty()) {
            prompts.inform(result.message);
        }
    });
}

void show(QLineEdit* field, const QString& text)
{
    field->setText(text);
    // The modified flag is cleared, so text put in by code never counts as an edit to store.
    field->setModified(false);
    field->setCursorPosition(0);
}

void commitAll(QWidget* page)
{
    for (QLineEdit* field : page->findChildren<QLineEdit*>()) {
        if (field->property(BoundProperty).toBool() && field->isModified()) {
            emit field->editingFinished();
        }
    }
}

} // namespace taviro::NumberFieldEdit
