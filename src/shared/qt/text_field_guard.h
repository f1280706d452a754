#pragma once
// The texts of a project are ISO-8859-1 bytes, and a text stored in a
// column is at most as long as the column. A guarded text field refuses
// what it could not store as it shows it: a character outside ISO-8859-1
// (which would become "?"), and, when it stands for a column, a text longer
// than the column (which the database would refuse with its own error).
// The field keeps its text as it was, and a message names the field and
// the character or the field's maximum. The message is shown once the edit
// that was refused has returned (a queued event), through the user
// interaction. The refusal's text: TextFieldRefusal (latin1_text.h).

#include <QString>

#include <initializer_list>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace zelk {

// Guards the field; a field guarded before keeps one guard with the new
// name and maximum. The name is the field's as its window shows it.
void GuardTextField(QLineEdit& edit, const QString& name, int maxLength = 0);
void GuardTextField(QPlainTextEdit& edit, const QString& name, int maxLength = 0);
// An editable combo box: its line edit.
void GuardTextField(QComboBox& box, const QString& name, int maxLength = 0);
// Sets the maximum of a guarded field (a column known only later); a field
// without a guard gets one named as GuardTextFields names it.
void SetTextFieldMaximum(QLineEdit& edit, int maxLength);

// Guards every text field below the window that has no guard yet, without
// a maximum: line edits, editable combo boxes and text memos, but for the
// fields of file names given (a file name is the file system's bytes). A
// field is named by the label that is its buddy, else by its accessible
// name, else by its object name.
void GuardTextFields(QWidget& window, std::initializer_list<const QWidget*> fileNames = {});

}  // namespace zelk
