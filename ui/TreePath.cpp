/*
 * Names tree nodes by the column-0 texts from the top-level node down, and finds a node again from
 * such a path.
 */
#include "ui/TreePath.h"

#include <QTreeWidget>

namespace kelvaro
{

QStringList PathOf(const QTreeWidgetItem* node)
{
    QStringList path;
    // Walks upward, prepending each text so the top-level text comes first; a top-level item has
    // no parent, which ends the loop.
    for (; node; node = node->parent())
        path.prepend(node->text(0));
    return path;
}

QTreeWidgetItem* NodeAt(const QTreeWidget& tree, const QStringList& path)
{
    // An empty path returns the invisible root item rather than nullptr.
    QTreeWidgetItem* node = tree.invisibleRootItem();
    for (const QString& text : path) {
        QTreeWidgetItem* found = nullptr;
        for (int i = 0; i < node->childCount() && !found; ++i) {
            if (node->child(i)->text(0) == text)
                found = node->child(i);
        }
        if (!found)
            return nullptr;
        node = found;
    }
    return node;
}

} // namespace kelvaro
