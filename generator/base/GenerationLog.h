#pragma once
// The generation log: progress, warning and error texts of the writers and of
// the settings normalisation.
#include "platform/mfc/CString.h"

// The sink of the writers' progress, warning and error texts. Nothing is
// connected by default: the texts reach nobody.
class GenerationLog {
public:
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void AddText(const CString& text) = 0;
        virtual void Mark() = 0;
    };

    static void AddText(const CString& text);
    static void Mark();
    // Connects a sink that shows or stores the texts (null: none); answers the
    // sink it replaces.
    static Sink* SetSink(Sink* sink);
    // How many texts starting with "Error:" were added in this process, sink
    // or not: a run that added one did not produce all of its output.
    static int ErrorCount();
};
