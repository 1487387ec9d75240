/*
 * Reads a text layer into a stage and builds the model, with texture paths placed from the
 * package's top; guardedRead returns the outcome as a ReadResult.
 */
#include "platform/usd/usd_reader.h"

#include "platform/usd/read_error.h"
#include "platform/usd/usd_model_builder.h"
#include "platform/usd/usda_stage_reader.h"

namespace usd {

ReadResult<UsdModel> parseUsdaLayer(std::string_view text, const ReadLimits& limits) {
    return guardedRead<UsdModel>([&] { return buildModel(readUsdaStage(text, limits), "", limits); });
}

}  // namespace usd
