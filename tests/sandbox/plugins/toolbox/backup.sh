# Takes long enough to be watched, and cancelled, in the task indicator.
say() { printf '%%_{"message":{"level":"important","contents":%s}}\n' "$1"; }

for step in 1 2 3 4 5; do
    say "{\"Progress\":{\"current\":$step,\"total\":5}}"
    sleep 1
done
say '{"Success":"Backed up"}'
echo '%_{"set_result":null}'
