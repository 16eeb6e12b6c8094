#include "foundation/GdiPlusManager.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <boost/thread/locks.hpp>
#include <boost/thread/mutex.hpp>

#include <cstring>

namespace gfx {

namespace {

boost::mutex startupMutex;
std::shared_ptr<const GdiPlusManager::Token> holder;
unsigned long startups = 0;

// Loading the codec list initialises gdk-pixbuf's loader registry; PNG must be
// readable and writable, since snapshots and the skin grid go through it.
bool PngCodecPresent() {
    GSList* formats = gdk_pixbuf_get_formats();
    bool found = false;
    for (GSList* f = formats; f && !found; f = f->next) {
        auto* format = static_cast<GdkPixbufFormat*>(f->data);
        gchar* name = gdk_pixbuf_format_get_name(format);
        found = std::strcmp(name, "png") == 0 && !gdk_pixbuf_format_is_disabled(format) &&
                gdk_pixbuf_format_is_writable(format);
        g_free(name);
    }
    g_slist_free(formats);
    return found;
}

}  // namespace

std::shared_ptr<const GdiPlusManager::Token> GdiPlusManager::Startup() {
    boost::lock_guard<boost::mutex> lock(startupMutex);
    if (!holder) {
        if (!PngCodecPresent())
            throw Exception("unable to initialize GDI+");
        holder = std::make_shared<const Token>(Token{++startups});
    }
    return holder;
}

void GdiPlusManager::Shutdown() {
    boost::lock_guard<boost::mutex> lock(startupMutex);
    holder.reset();
}

}  // namespace gfx
