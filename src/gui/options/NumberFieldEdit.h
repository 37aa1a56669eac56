#pragma once

#include "options/NumberField.h"

#include <functional>

class QLineEdit;
class QWidget;

namespace taviro {

class Prompts;

// A number field of the options: when it is left after a change, the core stores the number and
// the field shows it tidied ("1.50" becomes "1.5", 0 an empty field, the caret at the start); a
// refused entry shows the value kept and says why, once.
namespace NumberFieldEdit {

void bind(QLineEdit* field, Prompts& prompts, std::function<NumberField::Result(const QString&)> store);
// Shows a stored value without storing anything.
void show(QLineEdit* field, const QString& text);
// Stores every field of `page` that was changed and not yet left (the window is closing).
void commitAll(QWidget* page);

} // namespace NumberFieldEdit

} // namespace taviro
