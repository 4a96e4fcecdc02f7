-- wrk: submissions of distinct replays by one player (each body differs, so each is a new run).
-- Set by measure.mjs: TOKEN, BODY_FILE.
local token = os.getenv("HF_BENCH_TOKEN")
local f = io.open(os.getenv("HF_BENCH_BODY"), "rb")
local base = f:read("*a")
f:close()
local n = 0
local salt = ""
function setup(thread)
  thread:set("salt", tostring(math.random(1, 1e9)))
end
function init(args)
  salt = tostring(salt or "") .. tostring(math.random(1, 1e9))
end
function request()
  n = n + 1
  local body = base .. salt .. "-" .. n
  return wrk.format("POST", "/api/runs?score=0",
                    { ["Authorization"] = "Bearer " .. token,
                      ["Content-Type"] = "application/octet-stream" }, body)
end
