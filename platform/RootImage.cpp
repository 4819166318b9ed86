#include "platform/RootImage.h"

#include "platform/Xcb.h"

#include <QSysInfo>

namespace {

// Whether the root's pixels are what QImage::Format_RGB32 holds: 32 bits a
// pixel, red, green and blue of 8 bits from the top down, in the byte order
// of this machine.
bool RootIsRgb32(const xcb_setup_t& setup, const xcb_screen_t& root)
{
    const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if ((setup.image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != littleEndian)
        return false;
    bool wholeWords = false;
    for (auto format = xcb_setup_pixmap_formats_iterator(&setup); format.rem; xcb_format_next(&format)) {
        if (format.data->depth == root.root_depth)
            wholeWords = format.data->bits_per_pixel == 32 && format.data->scanline_pad == 32;
    }
    if (!wholeWords)
        return false;
    for (auto depth = xcb_screen_allowed_depths_iterator(&root); depth.rem; xcb_depth_next(&depth)) {
        for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem; xcb_visualtype_next(&visual)) {
            if (visual.data->visual_id == root.root_visual)
                return visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && visual.data->red_mask == 0xFF0000
                    && visual.data->green_mask == 0xFF00 && visual.data->blue_mask == 0xFF;
        }
    }
    return false;
}

} // namespace

// Qt's grab of the root asks for the root's geometry and attributes and
// copies the area into a pixmap before it reads it: three round trips where
// one does.
QImage RootImage(const QRect& area)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection || area.isEmpty())
        return {};
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_t* root = xcb_setup_roots_iterator(setup).data;
    if (!root || !QRect(0, 0, root->width_in_pixels, root->height_in_pixels).contains(area)
        || !RootIsRgb32(*setup, *root))
        return {};
    const auto reply = Owned(xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root->root, static_cast<int16_t>(area.x()),
                      static_cast<int16_t>(area.y()), static_cast<uint16_t>(area.width()),
                      static_cast<uint16_t>(area.height()), ~0U),
        nullptr));
    const qsizetype stride = qsizetype(area.width()) * 4;
    if (!reply || xcb_get_image_data_length(reply.get()) < stride * area.height())
        return {};
    // The reply is freed on return: the image keeps a copy.
    return QImage(xcb_get_image_data(reply.get()), area.width(), area.height(), stride, QImage::Format_RGB32)
        .copy();
}
