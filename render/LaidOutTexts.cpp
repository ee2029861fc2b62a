/*
 * Keeps one table per thread of laid-out texts, keyed by font key and text. The table is emptied
 * whole at 8192 entries; a miss returns a fresh entry for the caller to fill.
 */
#include "render/LaidOutTexts.h"

#include <QHash>

namespace kelvaro
{

namespace
{

constexpr qsizetype MaxTexts = 8192;

} // namespace

LaidOutText& LaidOut(const QString& fontKey, const QString& text)
{
    static thread_local QHash<QString, LaidOutText> texts;
    const QString key = fontKey + u'\n' + text;
    const auto known = texts.find(key);
    if (known != texts.end())
        return *known;
    if (texts.size() >= MaxTexts)
        texts.clear();
    return texts[key];
}

} // namespace kelvaro
