/*
 * Watches one widget at a time through an event filter on the surface that gets its drag events. A
 * drag is accepted while it carries local files and allows a copy. A drop stores the paths first
 * and queues the callback, so files() is already filled when onDrop runs.
 */
#include "platform/widgets/DropTarget.h"

#include "platform/core/NativePath.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// The widget that receives the drag events: a list's viewport, else the widget itself.
QWidget* dropSurface(QWidget* target)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(target);
    return area != nullptr ? area->viewport() : target;
}

// Other URLs are skipped, so a mixed drop gives just its local files; null data gives an empty
// list.
QStringList localFiles(const QMimeData* data)
{
    QStringList files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())  // from the URL's bytes: a name that is not UTF-8 keeps them
            files << NativePath::fromNative(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    return files;
}

}  // namespace

void DropTarget::attachTo(QWidget* target)
{
    // A second attachTo throws until detachFrom; since target_ is a QPointer, a destroyed widget
    // also frees the place.
    if (target == nullptr || target_ != nullptr)
        throw DropTargetError("Failed to Register " + (target ? target->objectName().toStdString() : std::string()));
    target_ = target;
    dropSurface(target)->setAcceptDrops(true);
    dropSurface(target)->installEventFilter(this);
}

void DropTarget::detachFrom(QWidget* target)
{
    if (target == nullptr || target_ != target)
        throw DropTargetError("Failed to Unregister " + (target ? target->objectName().toStdString() : std::string()));
    dropSurface(target)->removeEventFilter(this);
    dropSurface(target)->setAcceptDrops(false);
    target_ = nullptr;
}

bool DropTarget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (localFiles(drag->mimeData()).isEmpty() || !(drag->possibleActions() & Qt::CopyAction))
            return false;
        // The source may propose a move; choosing copy tells it to leave its files where they are.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Replaces the paths of the drop before, even when this one holds no local file.
        files_ = localFiles(drop->mimeData());
        if (files_.isEmpty())
            return false;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // Handled after the drop has finished, so that message boxes do not hold up the file manager.
        QMetaObject::invokeMethod(this, [this] {
            // onDrop is looked up when the queued call runs, not at the drop; if this object is
            // destroyed before then, Qt discards the call.
            if (onDrop)
                onDrop();
        }, Qt::QueuedConnection);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
