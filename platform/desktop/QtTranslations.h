#pragma once

// Qt's own texts (the buttons of message boxes, the context menus of text boxes) in the
// user's language, from the translations Qt ships for its base module.

#include <QLocale>
#include <QTranslator>

#include <memory>

// Loads and installs Qt's translation for `locale`, reading only the one file that fits it.
// Where there is none (C, or a language Qt has no translation for) Qt keeps its English
// texts and this returns nullptr. The translation stays installed while the result lives.
std::unique_ptr<QTranslator> installQtTranslations(const QLocale &locale);
