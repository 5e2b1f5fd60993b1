-- Shared by the load scripts: prints one summary line that run.sh collects.
local M = {}

-- `expectNotFound`: every answer is meant to be 404, so only other answers count as errors.
function M.done(name, expectNotFound)
    return function(summary, latency, requests)
        local seconds = summary.duration / 1e6
        local e = summary.errors
        local status = e.status
        if expectNotFound then
            status = summary.requests - e.status
        end
        io.write(string.format(
            "RESULT %s %.0f req/s, %d requests, p50 %.2f ms, p99 %.2f ms, errors: connect %d read %d write %d timeout %d status %d\n",
            name, summary.requests / seconds, summary.requests,
            latency:percentile(50) / 1000, latency:percentile(99) / 1000,
            e.connect, e.read, e.write, e.timeout, status))
    end
end

function M.encode(text)
    return (text:gsub("[^%w%-%._~]", function(c) return string.format("%%%02X", string.byte(c)) end))
end

-- A wrk request function that asks for page 1 of a search for each word in turn, in field `t`.
function M.rotating_search(words, t)
    local paths = {}
    for i, word in ipairs(words) do
        paths[i] = "/qelvo/admin_upload.php?page=1&q=" .. M.encode(word) .. "&t=" .. t
    end
    local next = 0
    return function()
        next = next % #paths + 1
        return wrk.format("GET", paths[next])
    end
end

return M
