#pragma once
// The settings of an open or save dialog that an action shows (filter,
// options, the file name chosen last), kept between showings. Its filter is a
// property so that the window description sets it like any caption.

#include <QObject>
#include <QString>

#include "platform/dialogs/dialogs.h"

namespace widgets {

class TFileDialogComponent : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString filter READ filter WRITE setFilter)
  Q_PROPERTY(QString title READ title WRITE setTitle)
 public:
  explicit TFileDialogComponent(QObject* parent) : QObject(parent) { setObjectName("Dialog"); }

  QString filter() const { return QString::fromStdString(Request.filter); }
  void setFilter(const QString& f) { Request.filter = f.toStdString(); }
  QString title() const { return QString::fromStdString(Request.caption); }
  void setTitle(const QString& t) { Request.caption = t.toStdString(); }

  QString FileName() const { return QString::fromStdString(Request.fileName); }
  void SetFileName(const QString& name) { Request.fileName = name.toStdString(); }

  dialogs::FileRequest Request;
};

}  // namespace widgets
