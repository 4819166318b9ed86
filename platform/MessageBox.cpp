#include "platform/MessageBox.h"

#include <QMessageBox>

MessageBoxResult ShowMessageBox(QWidget* parent, const QString& text, MessageBoxStyle, const QString& title)
{
    QMessageBox::information(parent, title.isEmpty() ? QStringLiteral("Chronel") : title, text);
    return MessageBoxResult::Ok;
}
