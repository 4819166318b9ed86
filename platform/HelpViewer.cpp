#include "platform/HelpViewer.h"

void HelpViewer::Open(QWidget*, const QString&)
{
}

void HelpViewer::Close()
{
}
