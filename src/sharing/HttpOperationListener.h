#pragma once

#include "lang/Array.h"
#include "lang/String.h"

// Receives the outcome of an HttpOperation, on the thread that performed the request.
class HttpOperationListener
{
public:
    virtual ~HttpOperationListener() = default;

    // Status 200 or 304; header and body are filled only during the call.
    virtual void HttpOperationComplete(long code, const lang::String& header,
                                       const lang::Array<unsigned char>& body) = 0;
    // The status of a refused reply, 0 when no usable reply arrived, -1 when no request could be made.
    virtual void HttpOperationFailed(long code) = 0;
};
