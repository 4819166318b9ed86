#include "platform/ServerPicture.h"

#include "platform/Xcb.h"

#include <QImage>
#include <QWidget>

namespace {

class ServerPicture final : public KeptPicture {
public:
    ServerPicture(xcb_connection_t* connection, QWidget& window, xcb_pixmap_t pixmap, xcb_gcontext_t gc,
                  const QSize& size)
        : connection_(connection), window_(window), pixmap_(pixmap), gc_(gc), size_(size)
    {
    }

    ~ServerPicture() override
    {
        xcb_free_gc(connection_, gc_);
        xcb_free_pixmap(connection_, pixmap_);
    }

    void Show(const QPoint& at) override
    {
        // The native window may have been made anew since: its id is read
        // at each showing.
        const auto window = static_cast<xcb_window_t>(window_.internalWinId());
        if (window == 0)
            return;
        xcb_copy_area(connection_, pixmap_, window, gc_, 0, 0, static_cast<int16_t>(at.x()),
                      static_cast<int16_t>(at.y()), static_cast<uint16_t>(size_.width()),
                      static_cast<uint16_t>(size_.height()));
    }

private:
    xcb_connection_t* connection_;
    QWidget& window_;
    xcb_pixmap_t pixmap_;
    xcb_gcontext_t gc_;
    QSize size_;
};

// The image in the server's layout of a pixel of `depth`: 32 bits each, the
// least significant byte first, alpha premultiplied where the depth has it.
// Null where the server lays pixels out otherwise.
QImage InServerLayout(xcb_connection_t* connection, const QImage& image, uint8_t depth)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return {};
    bool thirtyTwoBits = false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem; xcb_format_next(&format))
        thirtyTwoBits |= format.data->depth == depth && format.data->bits_per_pixel == 32;
    if (!thirtyTwoBits)
        return {};
    if (depth == 32)
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (depth == 24)
        return image.convertToFormat(QImage::Format_RGB32);
    return {};
}

} // namespace

std::unique_ptr<KeptPicture> ServerPictures::Keep(QWidget& window, const QImage& image)
{
    xcb_connection_t* connection = X11Connection();
    const auto target = static_cast<xcb_window_t>(window.internalWinId());
    if (!connection || target == 0 || image.isNull())
        return nullptr;
    if (target != window_) {
        const auto geometry =
            Owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, target), nullptr));
        if (!geometry)
            return nullptr;
        window_ = target;
        depth_ = geometry->depth;
    }
    const QImage pixels = InServerLayout(connection, image, depth_);
    // The request's length counts 4-byte units, its header 6 of them.
    const std::size_t bytes = static_cast<std::size_t>(pixels.sizeInBytes());
    if (pixels.isNull() || bytes / 4 + 6 > xcb_get_maximum_request_length(connection))
        return nullptr;

    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(connection, depth_, pixmap, target, static_cast<uint16_t>(pixels.width()),
                      static_cast<uint16_t>(pixels.height()));
    // Without graphics exposures a copy brings no NoExpose event back, which
    // would wake the program once more each time.
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    const uint32_t noExposures = 0;
    xcb_create_gc(connection, gc, pixmap, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, static_cast<uint16_t>(pixels.width()),
                  static_cast<uint16_t>(pixels.height()), 0, 0, 0, depth_, static_cast<uint32_t>(bytes),
                  pixels.constBits());
    return std::make_unique<ServerPicture>(connection, window, pixmap, gc, pixels.size());
}

void ServerPictures::Send()
{
    if (xcb_connection_t* connection = X11Connection())
        xcb_flush(connection);
}
