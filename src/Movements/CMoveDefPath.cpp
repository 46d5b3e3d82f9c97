#include "Movements/CMoveDefPath.h"

#include "Services/RecordBounds.h"
#include "Services/CFile.h"

void CMoveDefPath::load(CFile& file, size_t /*length*/, records::ReadBudget& budget) {
    // Steps are read wherever their sizes lead, up to the block's end.
    const size_t end = file.length();
    mtNumber = file.readAShort();
    mtMinSpeed = file.readAShort();
    mtMaxSpeed = file.readAShort();
    mtLoop = file.readAByte();
    mtRepos = file.readAByte();
    mtReverse = file.readAByte();
    file.skipBytes(1);
    // Steps may share their bytes (a size below a step's fields), so the
    // count is bounded by the record's room for the first one only.
    if (mtNumber > 0) records::need(file, end, STEP_HEAD + 1, "path step");
    steps.assign(static_cast<size_t>(mtNumber), CPathStep{});
    for (CPathStep& step : steps) {
        const size_t start = file.getFilePointer();
        records::need(file, end, 2, "path step");
        file.skipBytes(1);
        const size_t size = static_cast<size_t>(file.readAByte());
        step.load(file, end);
        // What the step builds: its fields and its name's characters.
        budget.spend(file, STEP_HEAD - 2 + (step.mdName ? step.mdName->size() : 0));
        // A size past the end leaves no room for a next step, which then
        // fails to read; the last step may point anywhere.
        file.seek(start + size);
    }
}
