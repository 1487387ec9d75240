/*
 * Parses USDA text into a stage and builds the model from it under the same limits, inside
 * guardedRead, so the outcome comes back as a ReadResult.
 */
#include "platform/preview/usd/usd_reader.h"

#include "platform/preview/usd/read_error.h"
#include "platform/preview/usd/usd_model_builder.h"
#include "platform/preview/usd/usda_stage_reader.h"

namespace usd {

ReadResult<UsdModel> parseUsdaLayer(std::string_view text, const ReadLimits& limits) {
    return guardedRead<UsdModel>([&] { return buildModel(readUsdaStage(text, limits), "", limits); });
}

}  // namespace usd
