// Marks a card's frame in its owner's colour: the bright metal takes on the colour and a small
// gem glows at the top of the frame.
uniform vec4 owner_colour = vec4(0.329, 0.729, 1.0, 1.0);

void main() {
    vec4 base = texture(TEXTURE, UV) * COLOR;
    float metal = dot(base.rgb, vec3(0.299, 0.587, 0.114));
    vec3 tinted = mix(base.rgb, owner_colour.rgb * (0.45 + metal * 1.1), 0.55);

    vec2 d = (UV - vec2(0.5, 0.03)) * vec2(1.0, 1480.0 / 1126.0);
    float gem = 1.0 - smoothstep(0.012, 0.03, abs(d.x) + abs(d.y));
    float glow = exp(-dot(d, d) * 900.0) * 0.6;
    vec3 rgb = mix(tinted, mix(owner_colour.rgb, vec3(1.0), 0.35), gem) + owner_colour.rgb * glow;
    float alpha = max(base.a, max(gem, glow) * owner_colour.a);
    FRAG_COLOR = vec4(min(rgb, vec3(1.0)), alpha);
}
