#pragma once

#include <QString>
#include <string>

namespace kestrion::ui {

// Texts below the window are bytes: UTF-8 where they are valid UTF-8 (our own texts,
// paths), otherwise the 8-bit characters of the data files, shown as Latin-1.
inline QString ToQt(const std::string& text) {
  QString utf8 = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (!utf8.contains(QChar::ReplacementCharacter)) return utf8;
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQt(const QString& text) { return text.toStdString(); }

}  // namespace kestrion::ui
