#include "platform/MessageBox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A message box whose only button is OK still tells Esc and its title bar
// apart from OK: QMessageBox would report both as a press of OK.
class OkMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel))
            reject();
        else
            QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override { QDialog::closeEvent(event); }
};

} // namespace

MessageBoxResult ShowMessageBox(QWidget* parent, const QString& text, MessageBoxStyle style, const QString& title)
{
    OkMessageBox box(style == MessageBoxStyle::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                     title.isEmpty() ? QStringLiteral("Chronel") : title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(ok);
    box.exec();
    return box.clickedButton() == ok ? MessageBoxResult::Ok : MessageBoxResult::Closed;
}
