// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pictures/WmfPlayer.h"

#include "platform/drawing/BitmapFile.h"
#include "platform/pictures/WmfCanvas.h"

#include <QTransform>
#include <cmath>
#include <cstdlib>
#include <libwmf/api.h>

namespace {

// The player's own memory for one play: its copy of the largest record,
// the object table, saved device contexts, regions and point lists. A file
// whose records need more is refused.
constexpr std::size_t PlayerMemoryLimit = std::size_t{64} << 20;

// The player allocates through these, so that every allocation that the
// file's contents ask for counts against the limit.
struct MemoryBudget {
    std::size_t used = 0;
};

struct alignas(std::max_align_t) BlockHeader {
    std::size_t size;
};

void *Allocate(void *context, std::size_t size) {
    auto &budget = *static_cast<MemoryBudget *>(context);
    if (size > PlayerMemoryLimit - budget.used)
        return nullptr;
    auto *block = static_cast<BlockHeader *>(std::malloc(sizeof(BlockHeader) + size));
    if (!block)
        return nullptr;
    block->size = size;
    budget.used += size;
    return block + 1;
}

void Free(void *context, void *memory) {
    if (!memory)
        return;
    BlockHeader *block = static_cast<BlockHeader *>(memory) - 1;
    static_cast<MemoryBudget *>(context)->used -= block->size;
    std::free(block);
}

void *Reallocate(void *context, void *memory, std::size_t size) {
    if (!memory)
        return Allocate(context, size);
    auto &budget = *static_cast<MemoryBudget *>(context);
    BlockHeader *block = static_cast<BlockHeader *>(memory) - 1;
    const std::size_t oldSize = block->size;
    if (size > oldSize && size - oldSize > PlayerMemoryLimit - budget.used)
        return nullptr;
    auto *moved = static_cast<BlockHeader *>(std::realloc(block, sizeof(BlockHeader) + size));
    if (!moved)
        return nullptr;
    moved->size = size;
    budget.used = budget.used - oldSize + size;
    return moved + 1;
}

[[noreturn]] void Reject() {
    throw EInvalidGraphic("Invalid metafile: the records cannot be played");
}

void Check(wmf_error_t error) {
    if (error != wmf_E_None)
        Reject();
}

// One instance of the player, with our memory budget and drawing layer.
class Player {
public:
    Player() {
        wmfAPI_Options options{};
        options.context = &FBudget;
        options.malloc = Allocate;
        options.realloc = Reallocate;
        options.free = Free;
        options.function = InstallWmfCanvas;
        // Selecting a region that is no region is common in real files and harmless.
        const unsigned long flags = WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL |
                                    WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        Check(wmf_lite_create(&FApi, flags, &options));
    }
    Player(const Player &) = delete;
    Player &operator=(const Player &) = delete;
    ~Player() { wmf_lite_destroy(FApi); }

    wmfAPI *Api() const { return FApi; }

private:
    MemoryBudget FBudget;
    wmfAPI *FApi = nullptr;
};

// Maps extent, in the player's device coordinates, onto target.
QTransform Mapping(const QRectF &extent, const QRectF &target) {
    return QTransform::fromTranslate(target.x(), target.y())
        .scale(target.width() / extent.width(), target.height() / extent.height())
        .translate(-extent.x(), -extent.y());
}

} // namespace

void PlayWmf(std::span<const std::uint8_t> file, QPainter &painter, const QRectF &target) {
    const Player player;
    wmfAPI *api = player.Api();
    // The player only reads the buffer it is given.
    Check(wmf_mem_open(api, const_cast<unsigned char *>(file.data()),
                       static_cast<long>(file.size())));
    wmfD_Rect bounds{};
    Check(wmf_scan(api, 0, &bounds));
    const QRectF extent(QPointF(bounds.TL.x, bounds.TL.y), QPointF(bounds.BR.x, bounds.BR.y));
    if (!std::isfinite(extent.width()) || !std::isfinite(extent.height()))
        Reject();
    // A metafile that draws nothing has no extent, and nothing to play.
    if (!(extent.width() > 0) || !(extent.height() > 0))
        return;

    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.setWorldTransform(Mapping(extent, target), true);
    wmf_error_t error;
    {
        WmfCanvas canvas(painter);
        api->device_data = &canvas;
        error = wmf_play(api, 0, &bounds);
        api->device_data = nullptr;
    }
    painter.restore();
    Check(error);
}
