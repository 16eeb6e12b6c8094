/*
 * Holds the type information of the exception classes, the bounded copy of their message and the
 * helpers that throw them from the heap.
 */
#include "platform/mfc/CException.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)

BOOL CException::GetErrorMessage(LPSTR text, UINT size, UINT* helpContext) const {
    if (helpContext != nullptr)
        *helpContext = 0;
    if (text == nullptr || size == 0)
        return FALSE;
    // One byte is kept for the terminator: with size 8, "Invalid argument." becomes "Invalid".
    const std::size_t copied = std::min<std::size_t>(message_.size(), size - 1);
    std::memcpy(text, message_.data(), copied);
    text[copied] = '\0';
    return TRUE;
}

void AfxThrowResourceException() { throw new CResourceException; }

void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
